/*
 * Parses the switches into BurnOptions, brings the platform layer up and down around one burn, and
 * maps the result to an exit code. It also holds the file helpers the burn flows share: the
 * executable's folder, where fileslist.brn and cancel.brn live, an existence test, and the line
 * reader that checks the cancel marker before each line.
 */
#include "disc_burner/Discorra.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace discorra {

using namespace platform::mastering;

namespace {

// A -ToDrive value equal to this is rejected just as a missing or non-numeric one is.
constexpr int kNoDriveMarker = 666;

// A case-insensitive prefix match, so "-burndisc" and "-fsisoX" both match.
bool MatchesSwitch(const char* argument, const char* name) {
    return ::strncasecmp(argument, name, std::strlen(name)) == 0;
}

}  // namespace

void PrintUsage(const char*) { std::printf("DLL ERROR\n"); }

bool ParseCommandLine(int count, char** arguments, BurnOptions& options) {
    options = BurnOptions();
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        char* argument = arguments[i];
        // The first non-switch word is the path; a second one fails the parse.
        if (argument[0] != '/' && argument[0] != '-') {
            if (options.path) {
                std::printf("DLL ERROR\n");
                ok = false;
            } else {
                options.path = argument;
            }
            continue;
        }
        // The leading character of argv is rewritten in place, so "/x" and "-x" match the same
        // names.
        argument[0] = '-';
        if (MatchesSwitch(argument, "-BurnDisc")) {
            options.burnDisc = true;
        } else if (MatchesSwitch(argument, "-BurnImage")) {
            options.burnImage = true;
        } else if (MatchesSwitch(argument, "-fsiso")) {
            options.fsIso = true;
        } else if (MatchesSwitch(argument, "-fsjoliet")) {
            options.fsJoliet = true;
        } else if (MatchesSwitch(argument, "-fsudf")) {
            options.fsUdf = true;
        } else if (MatchesSwitch(argument, "-AppName")) {
            std::printf("YES.\n");
            if (i + 1 < count) {
                options.appName = arguments[++i];
            } else {
                std::printf("Need a second argument after AppName, which is the AppName name for\nthe IMAPI\n");
                ok = false;
            }
        } else if (MatchesSwitch(argument, "-ToDrive")) {
            int value = kNoDriveMarker;
            // The next word is consumed even when it is not a number. "%d" accepts a leading
            // number, so "3x" gives 3.
            if (i + 1 < count && std::sscanf(arguments[++i], "%d", &value) == 1 && value != kNoDriveMarker) {
                options.driveIndex = value;
            } else {
                std::printf("Need a second argument after drive, which is the one-based index to the\n"
                            "writer to use in decimal format.  Toget a list of available drives andtheir "
                            "indexes, use \"-list\" option\n");
                ok = false;
            }
        } else if (MatchesSwitch(argument, "-VolName")) {
            if (i + 1 < count) {
                options.volName = arguments[++i];
            } else {
                std::printf("Need a second argument after vol, which is the volume name for\nthe disc\n");
                ok = false;
            }
        } else {
            std::printf("DLL ERROR\n");
            ok = false;
        }
    }
    // A burn switch is required, and it needs the path. With both switches given, only the disc's
    // path rule is checked here.
    if (ok) {
        if (options.burnDisc) {
            if (!options.path) {
                std::printf("Error: Write requires directory\n");
                ok = false;
            }
        } else if (options.burnImage) {
            if (!options.path) {
                std::printf("Error: Image requires filename\n");
                ok = false;
            }
        } else {
            ok = false;
        }
    }
    if (!ok) options = BurnOptions();
    return ok;
}

// readlink does not add a terminator, and a result that fills the buffer may be cut short, so the
// buffer doubles and the call repeats.
std::string GetAppPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

// Without a separator this is empty, and the list and marker paths become relative to the working
// directory.
std::string AppFolder() {
    const std::string path = GetAppPath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Existence is tested by opening for reading, so a file that cannot be read counts as absent.
bool FileExists(const std::string& path) {
    std::ifstream file(path);
    return file.is_open();
}

const char* ClientName(const BurnOptions& options) { return options.appName ? options.appName : "Oriburn"; }

bool ReadFilesList(const std::string& listPath, const std::string& cancelPath,
                   const std::function<bool(const std::string&)>& handle) {
    std::ifstream list(listPath);
    if (!list.is_open()) {
        std::cout << "ERROR Cannot open files list";
        return false;
    }
    std::cout << "Cancel path" << cancelPath << std::endl;
    std::string line;
    // good() is checked before getline, so after the final line break the handler receives one
    // more empty line. The cancel marker is checked before every line.
    while (list.good() && !FileExists(cancelPath)) {
        std::getline(list, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!handle(line)) break;
    }
    return true;
}

}  // namespace discorra

// Parsing comes before the startup check, so bad switches return kInvalidArg even when startup
// failed; shutdown runs only after a good startup.
int main(int argc, char** argv) {
    using namespace discorra;
    // First, so that file names reach the image in the system's character set.
    std::setlocale(LC_ALL, "");
    const Status startup = platform::mastering::initialize();

    BurnOptions options;
    if (!ParseCommandLine(argc - 1, argv + 1, options)) {
        PrintUsage(argv[0]);
        if (platform::mastering::succeeded(startup)) platform::mastering::shutdown();
        // Only the low byte reaches the caller: 87.
        return static_cast<int>(platform::mastering::kInvalidArg);
    }
    if (platform::mastering::failed(startup)) {
        std::printf("AtlBaseInit failed...\n");
        return 1;
    }
    Status status = platform::mastering::kOk;
    bool nothingToBurn = false;
    if (options.burnDisc) status = BurnDisc(options, nothingToBurn);
    // With both switches, both burns run; the image result replaces the disc result, and
    // nothingToBurn is cleared.
    if (options.burnImage) {
        status = BurnImage(options);
        nothingToBurn = false;
    }
    platform::mastering::shutdown();
    if (platform::mastering::failed(status)) {
        PrintErrorDescription(status);
        std::fflush(stdout);
        return 1;
    }
    // Exit code 1 also reports an empty disc burn whose status was a success.
    return nothingToBurn ? 1 : 0;
}
