#pragma once

#include <core/Export.h>
#include <core/String.h>

namespace Core {

// The one place that touches the file system by path.
class FileSystem {
public:
    // A relative path is joined to the folder; an absolute path or a file: URL
    // (percent-escapes decoded) is taken as it is. Other URL schemes throw IOException.
    static String combinePath(const String& folder, const String& path);
    static bool isRegularFile(const String& path);
    static bool exists(const String& path);
    // The absolute path with symbolic links resolved; throws IOException when it cannot.
    static String canonicalPath(const String& path);
    static String parentFolder(const String& path);
    static String fileName(const String& path);
};

}  // namespace Core
