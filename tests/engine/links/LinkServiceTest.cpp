/*
 * Runs addresses through the link service with a fake desktop behind it, and compares both the
 * returned results and the list of addresses that reached the fake. The tests reach the service
 * through LinkService::Get(), install the fake with SetOpener and take it out again at the end.
 * The second test also covers the state before an opener is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/links/LinkService.h"
#include "engine/testing/World.h"

namespace {

using engine::LinkService;

// A desktop that writes down the links it was handed, and can refuse them.
class FakeDesktop final : public engine::LinkOpener {
public:
    // The address is recorded before the refusal is decided, so a refused link still shows up in
    // opened.
    bool Open(const std::string& url, std::string& error) override {
        opened.push_back(url);
        if (refuse) error = "no program for links";
        return !refuse;
    }
    std::vector<std::string> opened;
    bool refuse = false;
};

TEST(LinkService, HandsOnlyHttpAndHttpsLinksToTheDesktop) {
    struct Case {
        const char* url;
        LinkService::Result result;
    };
    const Case cases[] = {
        {"https://example.org/gatewatch", LinkService::Result::Opened},
        {"http://example.org", LinkService::Result::Opened},
        {"HTTPS://Example.org/Path?q=1#top", LinkService::Result::Opened},
        {"https://user@example.org:8080/", LinkService::Result::Opened},
        {"", LinkService::Result::Refused},
        {"example.org", LinkService::Result::Refused},
        {"file:///etc/passwd", LinkService::Result::Refused},
        {"javascript:alert(1)", LinkService::Result::Refused},
        {"ftp://example.org/", LinkService::Result::Refused},
        {"https:example.org", LinkService::Result::Refused},
        {"https://", LinkService::Result::Refused},
        {"https://:80/", LinkService::Result::Refused},
        {"https://example.org/a b", LinkService::Result::Refused},
        {"https://example.org/\n--headless", LinkService::Result::Refused},
        {"https://ex\xc3\xa4mple.org/", LinkService::Result::Refused},
    };
    engine::testing::World world;
    FakeDesktop desktop;
    LinkService& links = LinkService::Get();
    links.SetOpener(&desktop);
    std::vector<std::string> expectedOpened;
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(links.Open(c.url, reason), c.result) << c.url;
        if (c.result == LinkService::Result::Opened)
            expectedOpened.push_back(c.url);
        else
            EXPECT_FALSE(reason.empty()) << c.url;
    }
    EXPECT_EQ(desktop.opened, expectedOpened);
    // The opener is a pointer to a local, so it must be cleared before desktop is destroyed.
    links.SetOpener(nullptr);
}

TEST(LinkService, WithoutADesktopNothingOpensAndADesktopRefusalIsReported) {
    engine::testing::World world;
    LinkService& links = LinkService::Get();
    std::string reason;
    EXPECT_EQ(links.Open("https://example.org", reason), LinkService::Result::NoOpener);
    EXPECT_EQ(reason, "this run has no desktop to open links with");

    FakeDesktop desktop;
    desktop.refuse = true;
    links.SetOpener(&desktop);
    // The same reason string is used again, so the next check also shows that the desktop's own
    // text replaced the earlier message.
    EXPECT_EQ(links.Open("https://example.org", reason), LinkService::Result::Failed);
    EXPECT_EQ(reason, "no program for links");
    links.SetOpener(nullptr);
}

}  // namespace
