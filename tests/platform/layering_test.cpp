// The platform's floors: a layer includes only its own and lower layers, every
// include names its layer, and the Qt-facing headers stay inside the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lowest layer first: a name's position here is its rank, so this order is itself the rule the
// first test enforces. A new directory under platform needs an entry at its proper place, or its
// sources are reported as outside every layer.
const std::vector<std::string> kLayers = {"core", "filer", "graphics", "windows", "stdctrls", "design"};
// Compared by file name alone, so a listed header is found whatever directory the include spells
// before it.
const std::vector<std::string> kPrivateHeaders = {"qtplatform.h", "windowimpl.h", "canvasimpl.h", "filerimpl.h", "registrations.h"};

// An unknown name gives -1, which callers test before they compare ranks or index kLayers;
// "graphics" gives 2.
int Rank(const std::string& Layer) {
    auto it = std::find(kLayers.begin(), kLayers.end(), Layer);
    return it == kLayers.end() ? -1 : int(it - kLayers.begin());
}

struct Include {
    std::string Path;
    int Line;
};

// Reads line by line without regard to conditionals, so an include under an #if counts too.
// Includes in angle brackets do not match.
std::vector<Include> QuotedIncludes(const fs::path& File) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    std::ifstream in(File);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, include)) out.push_back({m[1], n});
    }
    return out;
}

bool IsSource(const fs::path& P) { return P.extension() == ".h" || P.extension() == ".cpp"; }

std::string Where(const fs::path& File, const Include& I) {
    return fs::relative(File, QX_SOURCE_DIR).string() + ":" + std::to_string(I.Line) + " includes \"" + I.Path + "\"";
}

}  // namespace

TEST(Layering, EveryPlatformIncludeNamesALayerNoHigherThanItsOwn) {
    const fs::path root = fs::path(QX_SOURCE_DIR) / "platform";
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        ++files;
        // The first step of the path below platform is the layer: core/a/b.h gives "core". A file
        // lying directly in platform gives its own file name, which has no rank.
        const std::string layer = fs::relative(entry.path(), root).begin()->string();
        const int own = Rank(layer);
        if (own < 0) {
            faults.push_back(fs::relative(entry.path(), QX_SOURCE_DIR).string() + " lies outside every layer");
            continue;
        }
        for (const Include& inc : QuotedIncludes(entry.path())) {
            const auto slash = inc.Path.find('/');
            // An include without a slash gets -1 as well, so even a header of the same layer has
            // to be spelled with its layer in front.
            const int target = slash == std::string::npos ? -1 : Rank(inc.Path.substr(0, slash));
            if (target < 0)
                faults.push_back(Where(entry.path(), inc) + ", which names no layer");
            else if (target > own)
                faults.push_back(Where(entry.path(), inc) + ": " + layer + " reaches up to " + kLayers[target]);
        }
    }
    // A tree without sources would give no faults and pass.
    EXPECT_GT(files, 0) << "no platform sources under " << root;
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST(Layering, QtFacingHeadersStayInsideThePlatform) {
    const fs::path top(QX_SOURCE_DIR);
    std::vector<std::string> faults;
    for (const auto& folder : fs::directory_iterator(top)) {
        const std::string name = folder.path().filename().string();
        // Build trees are known by their prefix, so "build-debug" is skipped as well as "build".
        if (!folder.is_directory() || name == "platform" || name.rfind("build", 0) == 0 || name.front() == '.')
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            for (const Include& inc : QuotedIncludes(entry.path())) {
                const std::string header = fs::path(inc.Path).filename().string();
                if (std::find(kPrivateHeaders.begin(), kPrivateHeaders.end(), header) != kPrivateHeaders.end())
                    faults.push_back(Where(entry.path(), inc) + ", which is private to the platform");
            }
        }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}
