/*
 * Answers questions about the host system and hands links over to the desktop. An override set
 * through the header wins over what is read from the system, and the data folder is worked out
 * once and then kept. OpenLink lets a link through to the opener only after IsWebLink accepts it;
 * OpenWithDesktop does no such check itself, so its callers must.
 */
#include "platform/device/Device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"

extern char** environ;

namespace platform {

void Device::SetScreenSize(int width, int height) {
    // At least 1 each way, so dividing by a size or taking an aspect ratio stays defined.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

int Device::SystemMemoryMB() {
    if (memoryOverride_ > 0) return memoryOverride_;
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long: 2097152 pages of
    // 4096 bytes give 8192 MB.
    return int((long long)pages * size / (1024 * 1024));
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    struct Entry {
        const char* code;
        const char* name;
    };
    static const Entry table[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},   {"cs", "Czech"},
        {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},
        {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},        {"hu", "Hungarian"}, {"is", "Icelandic"},
        {"id", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},  {"ko", "Korean"},
        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    std::string code;
    // Takes the leading letters only, in lower case: "pt_BR.UTF-8" gives "pt" and so Portuguese,
    // while "C.UTF-8" gives "c", the plain locale that counts as English.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "c" || code == "posix" || code.empty()) return "English";
    for (const Entry& e : table)
        if (code == e.code) return e.name;
    return "Unknown";
}

std::string Device::SystemLanguage() {
    if (!languageOverride_.empty()) return languageOverride_;
    // The POSIX order of precedence: LC_ALL overrides the category, and LANG is the last resort.
    // An empty variable counts as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocale(v);
    }
    return "English";
}

std::filesystem::path Device::DataFolder() {
    // Later changes to the environment have no effect once a folder is chosen.
    if (dataFolder_.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            dataFolder_ = std::filesystem::path(xdg) / "sprintway";
        else if (home && *home)
            dataFolder_ = std::filesystem::path(home) / ".local" / "share" / "sprintway";
        else
            dataFolder_ = std::filesystem::temp_directory_path() / "sprintway";
    }
    std::error_code ec;
    // The error_code form does not throw when creation fails; the path is returned either way.
    std::filesystem::create_directories(dataFolder_, ec);
    return dataFolder_;
}

bool Device::IsWebLink(std::string_view url) {
    std::string head = Lower(url.substr(0, 8));
    bool scheme = head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
    if (!scheme) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;  // no spaces or control bytes
    // A link names a host: "http://", "http:///x" and "http://:80" are not links.
    std::string_view rest = url.substr(head[4] == 's' ? 8 : 7);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Drops any user part: in "me@host:80" the '@' is at 2, so three characters go and "host:80"
    // stays. Without an '@', rfind gives npos, and npos + 1 wraps to 0, so nothing is removed.
    authority.remove_prefix(std::min(authority.size(), authority.rfind('@') + 1));
    return !authority.empty() && authority.front() != ':';
}

bool Device::OpenLink(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Warning("Refused to open a link that is not http or https: \"{}\"", url);
        return false;
    }
    std::string link(url);
    if (opener_)
        opener_(link);
    else
        Log::Info("Open link: {}", link);
    return true;
}

bool Device::OpenWithDesktop(const std::string& url) {
    // The link is one argument of xdg-open: no shell ever sees it.
    char arg0[] = "xdg-open";
    // argv wants writable characters, so the child gets a copy rather than the caller's string.
    std::string copy = url;
    char* argv[] = {arg0, copy.data(), nullptr};
    pid_t pid;
    // Returns an error number directly instead of setting errno.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Reap it when it ends, without blocking the frame.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace platform
