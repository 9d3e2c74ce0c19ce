// Reads the version 1 and version 2 tags of every file named on the command line, or of every
// file in the folders named, and prints how many had a title.
#include "main/speech_tools/ID3File.h"
#include "main/speech_tools/cMP3ID3v1.h"
#include "main/speech_tools/cMP3ID3v2.h"

#include "platform/Error.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (DIR* dir = ::opendir(argv[i])) {
            // Plain directory reading: listing through file-info objects costs more than the tags.
            std::vector<std::string> names;
            while (const dirent* e = ::readdir(dir))
                if (e->d_name[0] != '.') names.emplace_back(e->d_name);
            ::closedir(dir);
            std::sort(names.begin(), names.end());
            files.reserve(files.size() + qsizetype(names.size()));
            std::string path = std::string(argv[i]) + '/';
            const size_t folderLength = path.size();
            for (const std::string& name : names) {
                path.resize(folderLength);
                path += name;
                // ASCII names read the same in every local encoding; the codec is only for others.
                const bool ascii = std::all_of(path.begin(), path.end(), [](char c) { return uchar(c) < 0x80; });
                files << (ascii ? QString::fromLatin1(path.data(), qsizetype(path.size()))
                                : QString::fromLocal8Bit(path.data(), qsizetype(path.size())));
            }
        } else {
            files << QString::fromLocal8Bit(argv[i]);
        }
    }
    cMP3ID3v1 v1;
    cMP3ID3v2 v2;
    int titles = 0, failures = 0;
    for (const QString& file : files) {
        try {
            // Both readers share one open of the file, as a caller reading both tags does.
            id3file::RawFile opened;
            opened.open(file, false);
            v1.setMP3File(file, opened);
            v2.setMP3File(file, opened);
            if (!v2.Title().isEmpty() || !v1.Title().isEmpty()) ++titles;
        } catch (const platform::RaisedError&) {
            ++failures;
        }
    }
    std::printf("%lld files, %d with a title, %d failed\n", static_cast<long long>(files.size()), titles, failures);
    return failures == 0 ? 0 : 1;
}
