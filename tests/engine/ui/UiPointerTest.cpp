/*
 * Drives the UI pointer dispatch with simulated mouse and touch input and compares the calls that
 * reached buttons, probes and world objects. A typical test builds elements on the fixture's
 * canvas, sends input through Press, Release, Tap or Frame, and gets back the lines written to the
 * shared Heard() list during that one step. Lines are compared in order, so the sequence of events
 * within a frame is part of what is tested. Layout is in pixels on an 800 by 600 screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/content/PersistentCall.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WorldPointer.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

constexpr PointerEventKind kDrags =
    PointerEventKind::BeginDrag | PointerEventKind::Drag | PointerEventKind::EndDrag;

// Lines without the hover events, for tests about presses and drags.
Lines Presses(const Lines& lines) {
    // Matches on substrings of the whole line, so an object whose own name contained ".Enter" or
    // ".Exit" would lose its press lines too.
    Lines out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out), [](const std::string& line) {
        return line.find(".Enter") == std::string::npos && line.find(".Exit") == std::string::npos;
    });
    return out;
}

class UiPointerDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // Heard() is one static list for the process, so lines left by an earlier test must go
        // before this one starts.
        Heard().clear();
        Input::SetScreenSize(800, 600);
        canvas = &MakeCanvas("Canvas", 0);
        pointer = &world.GetEngine().GetService<UiPointer>();
    }

    Object& MakeCanvas(const std::string& name, int sortingOrder) {
        Object& o = world.Create(name);
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // Elements are raycast targets by default here, while MakeElement defaults to false. Tests
    // pass false when only a component such as a Button should make the element hittable.
    Object& Element(const std::string& name, Object& parent, Rect rect, bool raycastTarget = true) {
        return MakeElement(world.GetEngine(), name, parent.GetTransform(), rect, raycastTarget);
    }
    PointerProbe& Probe(Object& o, PointerEventKind handles = PointerEventKind::All) {
        auto& p = o.AddComponent<PointerProbe>();
        p.handles = handles;
        return p;
    }
    Button& ButtonOn(Object& o) {
        auto& b = o.AddComponent<Button>();
        // The listener keeps a reference to the object, so the object has to outlive any click on
        // the button.
        b.AddListener([&o] { Heard().push_back(o.Name() + ".clicked"); });
        return b;
    }

    /// One frame with the pointer at `at`; what was heard in it.
    Lines Frame(Vector2 at) {
        // The list is cleared just before the step, so the returned copy holds what this single
        // step produced and nothing from setup or earlier frames.
        world.PointerMove(at);
        Heard().clear();
        world.Step();
        return Heard();
    }
    Lines Press(Vector2 at) {
        // The press is queued and Frame then moves to the same point, so both are seen by the same
        // step.
        world.PointerDown(at);
        return Frame(at);
    }
    Lines Release(Vector2 at) {
        world.PointerUp(at);
        return Frame(at);
    }
    Lines Tap(Vector2 at) {
        // Press and release both arrive before the one step, so the dispatch has to handle a
        // complete click within a single frame.
        world.PointerDown(at);
        world.PointerUp(at);
        return Frame(at);
    }
    std::string HitName(Vector2 at) const {
        const Object* hit = pointer->HitTest(at);
        return hit == nullptr ? "nothing" : hit->Name();
    }

    World world;
    Object* canvas = nullptr;
    UiPointer* pointer = nullptr;
};

TEST_F(UiPointerDispatch, TheTopmostElementIsHit) {
    Object& first = Element("first", *canvas, {100, 100, 200, 200}, false);
    ButtonOn(first);
    Element("inner", first, {0, 0, 50, 50});                            // a child draws over its parent
    ButtonOn(Element("second", *canvas, {250, 100, 200, 200}, false));  // a later sibling over both
    Element("plain", *canvas, {0, 400, 100, 100}, false);               // takes no pointer input
    Object& hidden = Element("hidden", *canvas, {0, 400, 50, 50});
    hidden.SetActive(false);
    Object& off = Element("off", *canvas, {700, 0, 100, 100}, false);
    ButtonOn(off).SetEnabled(false);

    // A canvas made earlier but sorted higher covers everything; one made later at the same order
    // covers the first canvas.
    Object& later = MakeCanvas("Later", 0);
    Element("later", later, {0, 0, 120, 120});
    Object& popups = world.Create("Popups");
    // Being first among the roots would put this canvas at the bottom if hierarchy order decided.
    // Only its sorting order of 10 can bring it to the front.
    popups.GetTransform().SetSiblingIndex(0);
    popups.AddComponent<Canvas>().sortingOrder = 10;
    Element("popup", popups, {280, 280, 10, 10});
    Object& disabledCanvas = MakeCanvas("Disabled", 20);
    disabledCanvas.GetComponent<Canvas>()->SetEnabled(false);
    Element("under a disabled canvas", disabledCanvas, {0, 0, 800, 600});

    struct Case {
        Vector2 at;
        const char* hit;
    };
    // Worked points: (110,110) lies in first, inner and later, and the later canvas wins.
    // (130,130) is outside later's 120 pixels, so inner wins over its parent. (285,285) lies in
    // first, second and popup. (50,450) and (20,420) fall on plain, alone or with the inactive
    // hidden, (750,50) on a disabled button, and (600,500) only on the disabled canvas, so these
    // four hit nothing.
    const Case cases[] = {
        {{150, 250}, "first"},  {{110, 110}, "later"},  {{130, 130}, "inner"},
        {{260, 200}, "second"}, {{285, 285}, "popup"},  {{50, 450}, "nothing"},
        {{20, 420}, "nothing"}, {{750, 50}, "nothing"}, {{600, 500}, "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(c.at), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_EQ(pointer->HitTestAll({285, 285}).size(), 3u) << "popup, second and first";

    EXPECT_EQ(Tap({260, 200}), (Lines{"second.clicked"})) << "only the topmost element gets the click";
}

TEST_F(UiPointerDispatch, PressesTheUiTakesNeverReachTheWorld) {
    Object& camera = world.Create("camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>().orthographicSize = 5;  // 60 pixels to a world unit
    Object& tower = world.Create("tower");
    tower.AddComponent<WorldProbe>();
    tower.AddComponent<BoxCollider>().size = {2, 2};  // pixels 340..460 x 240..360

    Object& button = Element("button", *canvas, {400, 250, 100, 100}, false);
    ButtonOn(button);
    Object& panel = Element("panel", *canvas, {300, 320, 60, 60});
    // Hiding the panel inside its own handler tests that the decision to keep the press from the
    // world is not taken again after the handlers ran.
    Probe(panel).onDown = [&panel](const PointerEvent&) { panel.SetActive(false); };  // closes at once

    EXPECT_EQ(Tap({420, 300}), (Lines{"button.clicked"}));
    EXPECT_EQ(Presses(Press({350, 340})), (Lines{"panel.Down"}))
        << "a panel that closes on the press still kept it from the tower under it";
    // The panel is gone and the tower never saw the press, so neither of them hears the release.
    EXPECT_EQ(Release({350, 340}), Lines{});
    // x = 360 is left of the button, which starts at 400, and y = 300 is below the panel, which
    // starts at 320, but the point is inside the tower's 340..460 by 240..360.
    EXPECT_EQ(Tap({360, 300}), (Lines{"tower.MouseDown", "tower.MouseUp"}))
        << "beside the UI the world gets it";

    // No step runs between the move and the questions, so IsPointerOverUI has to answer from the
    // current input and not from the last frame's hover.
    world.PointerMove({420, 300});
    EXPECT_TRUE(pointer->IsPointerOverUI());
    EXPECT_TRUE(pointer->IsPointerOverUI(-1));
    EXPECT_FALSE(pointer->IsPointerOverUI(3)) << "no such finger";
    world.PointerMove({360, 300});
    EXPECT_FALSE(pointer->IsPointerOverUI());

    // The mouse is sent to (0,0) in the frames below while the finger stays on the button, so a
    // click can only come from the touch position.
    Input::SetTouches({Touch{3, {420, 300}, {}, TouchPhase::Began}});
    EXPECT_TRUE(pointer->IsPointerOverUI(3));
    EXPECT_EQ(Frame({0, 0}), Lines{}) << "a touch press, no click yet";
    Input::SetTouches({Touch{3, {420, 300}, {}, TouchPhase::Ended}});
    EXPECT_EQ(Frame({0, 0}), (Lines{"button.clicked"})) << "the first touch is the pointer";
}

TEST_F(UiPointerDispatch, AClickNeedsTheReleaseOverTheSameElement) {
    Object& a = Element("a", *canvas, {0, 0, 100, 100});
    Probe(a);
    Object& b = Element("b", *canvas, {200, 0, 100, 100});
    Probe(b);

    EXPECT_EQ(Presses(Press({50, 50})), (Lines{"a.Down"}));
    // The pointer went from x = 50 to x = 250 in one frame. Crossing the threshold sends BeginDrag
    // and the first Drag together, both with the full 200 pixels.
    EXPECT_EQ(Presses(Frame({250, 50})), (Lines{"a.BeginDrag(200,0)", "a.Drag(200,0)"}));
    // Up and EndDrag go to a, where the press began. b is merely reported as the element under the
    // pointer.
    EXPECT_EQ(Presses(Release({250, 50})), (Lines{"a.Up", "a.EndDrag(over b)"})) << "no click on a or b";

    EXPECT_EQ(Presses(Tap({50, 50})), (Lines{"a.Down", "a.Up", "a.Click"}));
    EXPECT_EQ(pointer->Pressed(), nullptr);
}

TEST_F(UiPointerDispatch, PointerDownAndUpBubbleToTheNearestAncestorWithAHandler) {
    Object& outer = Element("outer", *canvas, {0, 0, 400, 400}, false);
    Probe(outer, PointerEventKind::Down);
    Object& holder = Element("holder", outer, {0, 0, 200, 200}, false);
    Probe(holder, PointerEventKind::Down | PointerEventKind::Up);
    Object& label = Element("label", holder, {10, 10, 50, 50});
    // The mask steers which ancestor is chosen as the target; it does not filter calls on the
    // element finally chosen. That is why this probe can still hear a click further down.
    Probe(label, PointerEventKind::None);  // a component that declares no handler

    EXPECT_EQ(Presses(Press({20, 20})), (Lines{"holder.Down"})) << "the nearest handler, not the outer one";
    EXPECT_EQ(pointer->Pressed(), &holder);
    // (300,300) is outside holder's 200 by 200 pixels but inside outer, which declares Down and
    // not Up.
    EXPECT_EQ(Presses(Release({300, 300})), (Lines{"holder.Up"}))
        << "the release goes where the press went; no handler declares clicks, so the label would get it "
           "only over itself";
    // Nothing from label upwards declares clicks, so the click falls back to the hit element
    // itself, since press and release were both over it.
    EXPECT_EQ(Presses(Tap({20, 20})), (Lines{"holder.Down", "holder.Up", "label.Click"}));

    // Scene-wired pointer handlers: an empty list lets the event bubble on.
    Object& hold = Element("hold", *canvas, {500, 0, 200, 200}, false);
    auto& trigger = hold.AddComponent<PointerTrigger>();
    auto& wired = world.Create("wired").AddComponent<CallRecorder>();
    // Bind looks the method up by name and its result is dereferenced unchecked, so the name must
    // be one that CallRecorder registers in Reflect.
    trigger.onPointerDown.Add(*PersistentCall::Bind(wired, "Ping"));
    trigger.onPointerUp.Add(*PersistentCall::Bind(wired, "Ping"));
    Object& icon = Element("icon", hold, {0, 0, 100, 100});
    // Only the click list is filled. For down and up the icon's trigger counts as having no
    // handler, so those events pass on to hold.
    icon.AddComponent<PointerTrigger>().onPointerClick.Add(*PersistentCall::Bind(wired, "Ping"));
    EXPECT_EQ(Presses(Press({550, 50})), (Lines{"wired.Ping"}));
    EXPECT_EQ(pointer->Pressed(), &hold);
    EXPECT_EQ(Presses(Release({550, 50})), (Lines{"wired.Ping", "wired.Ping"})) << "hold's up, icon's click";
}

TEST_F(UiPointerDispatch, DragsGoToThePressedElementAndEndOverWhateverIsUnderThePointer) {
    Object& card = Element("card", *canvas, {100, 100, 100, 100});
    Probe(card);
    Element("slot", *canvas, {400, 100, 100, 100});

    EXPECT_EQ(Presses(Press({150, 150})), (Lines{"card.Down"}));
    EXPECT_EQ(Presses(Frame({155, 150})), Lines{}) << "within the drag threshold";
    // The delta is measured from the press at x = 150, not from the last frame at x = 155: the 5
    // pixels moved inside the threshold are not lost.
    EXPECT_EQ(Presses(Frame({170, 150})), (Lines{"card.BeginDrag(20,0)", "card.Drag(20,0)"}));
    EXPECT_EQ(pointer->Dragged(), &card);
    EXPECT_EQ(Presses(Frame({170, 150})), Lines{}) << "no move, no drag event";
    // From (170,150) to (450,160) makes (280,10).
    EXPECT_EQ(Presses(Frame({450, 160})), (Lines{"card.Drag(280,10)"})) << "the delta since the last event";
    EXPECT_EQ(Presses(Release({450, 160})), (Lines{"card.Up", "card.EndDrag(over slot)"}));
    EXPECT_EQ(pointer->Dragged(), nullptr);

    Press({150, 150});
    Frame({700, 500});
    EXPECT_EQ(Presses(Release({700, 500})), (Lines{"card.Up", "card.EndDrag(over nothing)"}));

    Press({150, 150});
    Frame({180, 180});
    EXPECT_EQ(Presses(Release({160, 160})), (Lines{"card.Up", "card.Click", "card.EndDrag(over card)"}))
        << "dropped back on itself: it handles both, so the click stands";
}

TEST_F(UiPointerDispatch, ADragTakenByAParentCancelsTheClickButAWobbleDoesNot) {
    Object& list = Element("list", *canvas, {0, 0, 400, 400}, false);
    // This probe declares drags but no presses or clicks, so the item's button keeps the press
    // while the drag bubbles up to the list.
    Probe(list, kDrags);
    ButtonOn(Element("item", list, {0, 0, 200, 100}, false));
    ButtonOn(Element("lone", *canvas, {500, 0, 200, 100}, false));

    Press({50, 50});
    EXPECT_EQ(Presses(Frame({50, 80})), (Lines{"list.BeginDrag(0,30)", "list.Drag(0,30)"}));
    // The release at (50,60) is over the item again, so its position alone would allow a click. It
    // is withheld because an object other than the pressed one took the drag.
    EXPECT_EQ(Presses(Release({50, 60})), (Lines{"list.EndDrag(over item)"}))
        << "the list scrolled; the item is not clicked";

    // Neither lone nor its canvas handles drags, so moving 15 pixels gives the drag no owner and
    // nothing cancels the click.
    Press({550, 50});
    Frame({565, 50});
    EXPECT_EQ(Presses(Release({565, 50})), (Lines{"lone.clicked"})) << "no one takes the drag: still a click";
}

TEST_F(UiPointerDispatch, EnterAndExitFollowTheElementAndItsAncestors) {
    Object& panel = Element("panel", *canvas, {0, 0, 400, 400});
    Probe(panel, PointerEventKind::None);
    Object& child = Element("child", panel, {0, 0, 100, 100});
    Probe(child, PointerEventKind::None);
    Object& other = Element("other", *canvas, {500, 0, 100, 100});
    Probe(other, PointerEventKind::None);

    // Enter runs from the hit element outwards. An ancestor counts as hovered as long as the
    // pointer is over one of its descendants.
    EXPECT_EQ(Frame({50, 50}), (Lines{"child.Enter", "panel.Enter"}));
    EXPECT_EQ(pointer->Hovered(), &child);
    EXPECT_EQ(Frame({60, 60}), Lines{});
    // The pointer left the child but is still on the panel, so the panel hears neither an exit nor
    // a second enter.
    EXPECT_EQ(Frame({300, 300}), (Lines{"child.Exit"}));
    // Exits for the old chain come before enters for the new one.
    EXPECT_EQ(Frame({550, 50}), (Lines{"panel.Exit", "other.Enter"}));
    EXPECT_EQ(Frame({750, 550}), (Lines{"other.Exit"}));
    EXPECT_EQ(pointer->Hovered(), nullptr);

    Frame({550, 50});
    other.SetActive(false);
    EXPECT_EQ(Frame({550, 50}), Lines{}) << "a deactivated element is no longer hovered and gets no exit";
}

TEST_F(UiPointerDispatch, TogglesFlipAndSlidersFollowThePointer) {
    auto& toggle = Element("toggle", *canvas, {0, 0, 100, 100}, false).AddComponent<Toggle>();
    std::vector<bool> values;
    toggle.AddListener([&](bool on) { values.push_back(on); });
    Tap({50, 50});
    Tap({50, 50});
    // The toggle starts on, so the first tap reports false and the second true.
    EXPECT_EQ(values, (std::vector<bool>{false, true}));

    auto& slider = Element("slider", *canvas, {200, 0, 400, 20}, false).AddComponent<Slider>();
    // The track runs from x = 200 to 600, so x = 300 is a quarter of the way and gives 0.25 * 8 =
    // 2, and x = 500 gives 0.75 * 8 = 6. x = 900 would give 14 and is held at 8.
    slider.SetMaxValue(8);
    Press({300, 10});
    EXPECT_EQ(slider.Value(), 2.0f);
    Frame({500, 10});
    EXPECT_EQ(slider.Value(), 6.0f) << "dragged along";
    // The pointer is past the slider and the screen edge here. The slider still follows because it
    // owns the drag until the release.
    Frame({900, 10});
    EXPECT_EQ(slider.Value(), 8.0f) << "past the end it stays at the top";
    Release({900, 10});
    slider.interactable = false;
    // If the slider reacted, this tap would set it back to 2.
    Tap({300, 10});
    EXPECT_EQ(slider.Value(), 8.0f);
    EXPECT_EQ(HitName({300, 10}), "slider") << "a slider that is not interactable still covers the world";
}

TEST_F(UiPointerDispatch, ButtonsAndTogglesWorkWhileTheGameIsPaused) {
    ButtonOn(Element("resume", *canvas, {0, 0, 100, 100}, false));
    auto& toggle = Element("fast", *canvas, {200, 0, 100, 100}, false).AddComponent<Toggle>();
    // The scale is set through a static call, so it is put back at the end. The checks in between
    // are EXPECTs, which do not leave the test early and skip that.
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(Tap({50, 50}), (Lines{"resume.clicked"}));
    Tap({250, 50});
    EXPECT_FALSE(toggle.IsOn());
    Time::SetTimeScale(1.0f);
}

TEST_F(UiPointerDispatch, AHandlerThatThrowsEndsOnlyItsOwnCall) {
    Object& box = Element("box", *canvas, {0, 0, 100, 100});
    // Two probes sit on the same object. The first notes its line and then throws; the second must
    // still get its call, which makes two equal lines.
    Probe(box).onDown = [](const PointerEvent&) { throw std::runtime_error("boom"); };
    Probe(box);
    EXPECT_EQ(Presses(Press({50, 50})), (Lines{"box.Down", "box.Down"}));
    EXPECT_TRUE(world.Logged(LogLevel::Error, "OnPointerDown failed: boom")) << world.Problems();
}

TEST_F(UiPointerDispatch, WithNoMouseAndNoTouchNothingIsHoveredOrOverUi) {
    // Where a mouse would rest if there were one.
    Object& corner = Element("corner", *canvas, {0, 0, 100, 100});
    Probe(corner, PointerEventKind::None);

    Heard().clear();
    world.Step();
    EXPECT_EQ(Heard(), Lines{}) << "no mouse has been seen: nothing to hover";
    EXPECT_EQ(pointer->Hovered(), nullptr);
    EXPECT_FALSE(pointer->IsPointerOverUI());
    EXPECT_FALSE(pointer->IsPointerOverUI(-1));

    EXPECT_EQ(Frame({50, 50}), (Lines{"corner.Enter"})) << "a mouse that moves is there";
    EXPECT_TRUE(pointer->IsPointerOverUI());

    // Unlike a deactivated element, one the pointer leaves by going away does get its exit.
    world.PointerLeave();
    Heard().clear();
    world.Step();
    EXPECT_EQ(Heard(), (Lines{"corner.Exit"}));
    EXPECT_EQ(pointer->Hovered(), nullptr);
    EXPECT_FALSE(pointer->IsPointerOverUI());

    Input::SetTouches({Touch{4, {50, 50}, {}, TouchPhase::Began}});
    EXPECT_TRUE(pointer->IsPointerOverUI(4)) << "a finger needs no mouse";
    EXPECT_FALSE(pointer->IsPointerOverUI(-1));
    Heard().clear();
    world.Step();
    // The press is dispatched before the hover is updated, so Down comes ahead of Enter. The probe
    // declares nothing, yet gets Down because no ancestor takes it either.
    EXPECT_EQ(Heard(), (Lines{"corner.Down", "corner.Enter"}));
}

TEST_F(UiPointerDispatch, APanelThatAWorldPressOpensTakesThatPressNeitherAsAPressNorAsHover) {
    Object& camera = world.Create("camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>().orthographicSize = 5;  // 60 pixels to a world unit
    Object& tower = world.Create("tower");
    tower.AddComponent<BoxCollider>().size = {2, 2};  // pixels 340..460 x 240..360
    Object& panel = Element("panel", *canvas, {300, 200, 200, 200});
    Probe(panel);
    panel.SetActive(false);
    // The panel's 300..500 by 200..400 covers the whole tower, so once it is open no point of the
    // tower is free of UI.
    tower.AddComponent<WorldProbe>().onDown = [&panel] { panel.SetActive(true); };

    EXPECT_EQ(Press({400, 300}), (Lines{"tower.MouseDown"}))
        << "the frame's hit test came before the tower opened its panel";
    // The button is still held in this frame. The panel gets the hover but no Down, since the
    // press is not delivered a second time.
    EXPECT_EQ(Frame({400, 300}), (Lines{"panel.Enter"})) << "the next frame sees the panel";
    EXPECT_TRUE(pointer->IsPointerOverUI());
    EXPECT_EQ(Release({400, 300}), (Lines{"tower.MouseUp"})) << "the held press still ends where it began";
    EXPECT_EQ(Presses(Tap({400, 300})), (Lines{"panel.Down", "panel.Up", "panel.Click"}))
        << "now the panel covers the tower";
}

TEST_F(UiPointerDispatch, AReleaseLooksAgainAfterTheUpHandlersChangedTheUi) {
    // Pressing "hold" and letting go swaps it for "done" at the same place, as a confirm button would.
    Object& hold = Element("hold", *canvas, {0, 0, 100, 100});
    Object& done = Element("done", *canvas, {0, 0, 100, 100});
    Probe(done);
    // done was made later and would cover hold at the same place, so it has to start inactive.
    done.SetActive(false);
    Probe(hold).onUp = [&](const PointerEvent&) {
        hold.SetActive(false);
        done.SetActive(true);
    };

    EXPECT_EQ(Frame({50, 50}), (Lines{"hold.Enter"}));
    EXPECT_EQ(Press({50, 50}), (Lines{"hold.Down"}));
    // hold gets no Exit because it is inactive by then. done gets no Click either, although the
    // release is over it, because the press did not begin there.
    EXPECT_EQ(Release({50, 50}), (Lines{"hold.Up", "done.Enter"}))
        << "no click on the element that went away, and the one in its place is hovered at once";
    EXPECT_EQ(pointer->Hovered(), &done);
}

TEST_F(UiPointerDispatch, EachCanvasAnswersForItsOwnElementsNestedOnesIncluded) {
    // A popup canvas nested in the main one draws over it whatever the hierarchy says; a disabled nested
    // canvas hides its elements but not its parent's; a nested canvas under a disabled one still works.
    Element("backdrop", *canvas, {0, 0, 800, 600});
    // The canvas object fills the screen but is no raycast target itself, so beside the dialog the
    // backdrop stays reachable.
    Object& popup = Element("popup canvas", *canvas, {0, 0, 800, 600}, false);
    popup.AddComponent<Canvas>().sortingOrder = 5;
    Element("dialog", popup, {100, 100, 100, 100});
    popup.GetTransform().SetSiblingIndex(0);  // before the backdrop in hierarchy order
    Object& hidden = Element("hidden canvas", *canvas, {0, 0, 800, 600}, false);
    hidden.AddComponent<Canvas>().sortingOrder = 9;
    hidden.GetComponent<Canvas>()->SetEnabled(false);
    Element("tooltip", hidden, {300, 300, 50, 50});
    Object& off = MakeCanvas("Off", 0);
    off.GetComponent<Canvas>()->SetEnabled(false);
    Element("under off", off, {500, 500, 50, 50});
    Object& inner = Element("inner canvas", off, {0, 0, 800, 600}, false);
    inner.AddComponent<Canvas>().sortingOrder = 1;
    Element("badge", inner, {600, 0, 50, 50});

    struct Case {
        Vector2 at;
        const char* hit;
    };
    // Where no comment above decides it: (310,310) is on the tooltip, whose canvas would win with
    // order 9 if it were enabled. (510,510) is on "under off", hidden with its own canvas. The
    // badge wins because its canvas has order 1 against the main canvas's 0.
    const Case cases[] = {{{150, 150}, "dialog"},
                          {{310, 310}, "backdrop"},
                          {{510, 510}, "backdrop"},
                          {{610, 10}, "badge"},
                          {{700, 300}, "backdrop"}};
    for (const Case& c : cases) EXPECT_EQ(HitName(c.at), c.hit) << c.at.x << "," << c.at.y;
}

// The hit test places every element in one walk down its canvas; what it finds at each point of the
// screen is what the elements' own rectangles (ScreenRect, worked out element by element) cover, through
// stretched anchors, pivots, scaled parents, objects without a rectangle in between and a canvas that
// scales its layout to the screen.
TEST_F(UiPointerDispatch, TheHitTestFindsWhatTheElementsOwnRectanglesCover) {
    Object& scaled = MakeCanvas("Scaled", 1);
    auto& layout = *scaled.GetComponent<Canvas>();
    // 800/640 and 600/480 are both 1.25, so the layout is enlarged. The ASSERT_GT below guards
    // this, as at scale 1 the canvas would test nothing new.
    layout.referenceResolution = {640, 480};
    layout.matchWidthOrHeight = 0.3f;
    std::vector<Object*> elements;
    auto add = [&](const std::string& name, Object& parent, Rect rect) -> Object& {
        Object& o = Element(name, parent, rect);
        // Every element listed here must have a RectTransform, since the loop below dereferences
        // it unchecked.
        elements.push_back(&o);
        return o;
    };
    // Both canvases get the same layout and overlap. The tag keeps their names distinct, so a hit
    // on the wrong canvas shows as a mismatch.
    for (Object* root : {canvas, &scaled}) {
        const std::string tag = root->Name() + " ";
        Object& panel = add(tag + "panel", *root, {40, 30, 300, 200});
        panel.GetTransform().SetLocalScale({1.5f, 0.75f, 1});
        auto& stretch = *add(tag + "stretch", panel, {0, 0, 0, 0}).GetComponent<RectTransform>();
        stretch.SetAnchorMin({0.25f, 0.1f});
        stretch.SetAnchorMax({0.9f, 0.6f});
        stretch.SetPivot({0.3f, 0.7f});
        stretch.SetSizeDelta({-12, 8});
        // Created without a RectTransform and therefore kept out of elements. It tests how the
        // walk passes a parent's rectangle through a plain object.
        Object& holder = world.GetEngine().CreateObject(tag + "holder", &stretch.GetTransform());
        auto& deep = *add(tag + "deep", holder, {5, 7, 33, 21}).GetComponent<RectTransform>();
        deep.SetAnchorMin({0.5f, 0.5f});
        deep.SetAnchorMax({0.5f, 0.5f});
        deep.GetTransform().SetLocalScale({-1, 2, 1});  // mirrored: its corners swap
        // Reaches to 820 by 620 on the unscaled canvas, past the screen's edges.
        add(tag + "corner", *root, {700, 500, 120, 120});
    }
    ASSERT_GT(scaled.GetComponent<Canvas>()->ScaleFactor(), 1.0f);

    int covered = 0;
    // Steps of 7.5 pixels give 107 columns and 81 rows, 8667 points in all.
    for (float x = 0; x <= 800; x += 7.5f)
        for (float y = 0; y <= 600; y += 7.5f) {
            std::vector<std::string> expected;
            for (Object* e : elements)
                if (e->GetComponent<RectTransform>()->ScreenRect().Contains({x, y}))
                    expected.push_back(e->Name());
            std::vector<std::string> found;
            for (Object* o : pointer->HitTestAll({x, y})) found.push_back(o->Name());
            // expected is in creation order and found in hit order, so both are sorted. This
            // compares coverage only, not which element is on top.
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "at " << x << "," << y;
            covered += expected.empty() ? 0 : 1;
        }
    // Without this the test would also pass if both lists were empty at every point.
    EXPECT_GT(covered, 1000) << "the layout covers a good part of the screen";
}

// Does without the fixture, whose SetUp already makes a canvas and asks for the service. Here the
// service must be absent at first.
TEST(UiPointerService, ACanvasThatWakesStartsThePointerDispatch) {
    World world;
    EXPECT_EQ(world.GetEngine().FindService<UiPointer>(), nullptr);
    world.Create("Canvas").AddComponent<Canvas>();
    EXPECT_NE(world.GetEngine().FindService<UiPointer>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
