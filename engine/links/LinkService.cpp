#include "engine/links/LinkService.h"

#include <cctype>

namespace engine {

LinkService& LinkService::Get() {
    return Engine::Get().GetService<LinkService>();
}

bool LinkService::IsOpenableLink(std::string_view url, std::string& reason) {
    if (url.empty()) {
        reason = "the link is empty";
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // What the desktop's opener gets must be one plain link: no spaces, no control characters and no
        // bytes outside ASCII (a link carries those percent-encoded).
        if (byte <= 0x20 || byte >= 0x7f) {
            reason = "the link holds a space, a control character or a byte outside ASCII";
            return false;
        }
    }
    const std::size_t colon = url.find(':');
    std::string scheme;
    if (colon != std::string_view::npos)
        for (const char c : url.substr(0, colon))
            scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (scheme != "http" && scheme != "https") {
        reason = "only http and https links are opened";
        return false;
    }
    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        reason = "the link has no host";
        return false;
    }
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // The host is what follows any user part and precedes any port.
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') {
        reason = "the link has no host";
        return false;
    }
    return true;
}

LinkService::Result LinkService::Open(const std::string& url, std::string& reason) {
    if (!IsOpenableLink(url, reason)) return Result::Refused;
    if (m_opener == nullptr) {
        reason = "this run has no desktop to open links with";
        return Result::NoOpener;
    }
    if (!m_opener->Open(url, reason)) return Result::Failed;
    return Result::Opened;
}

}  // namespace engine
