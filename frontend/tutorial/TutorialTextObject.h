#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace frontend {

/// The texts of one tutorial step. The asset's name is the localisation key the step shows (the header
/// under the key, the description under key + "-desc", the prompt under key + "-prompt"); the strings
/// here are the designer's notes, and only whether the prompt is empty is read.
class TutorialTextObject final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("_strHeader", _strHeader);
        v("_strDesc", _strDesc);
        v("_strPrompt", _strPrompt);
    }

    [[nodiscard]] const std::string& StrHeader() const noexcept { return _strHeader; }
    [[nodiscard]] const std::string& StrDesc() const noexcept { return _strDesc; }
    /// Empty when the step shows no prompt.
    [[nodiscard]] const std::string& StrPrompt() const noexcept { return _strPrompt; }

    std::string _strHeader;
    std::string _strDesc;
    std::string _strPrompt;
};

}  // namespace frontend
