#pragma once

#include <core/io/Directory.h>
#include <core/io/MemoryStream.h>

namespace Core::IO {

// A file of the in-memory tree: a name and the memory stream its writer fills.
class MemoryFile : public IFile {
public:
    MemoryFile(const String& name, const String& fullPath);
    ~MemoryFile() override;

    String getName() override { return name_; }
    String getFullPath() override { return fullPath_; }
    SmartPtr<Stream> getStream() override;
    std::string_view contents() override { return bytes_->view(); }
    void discardContents() override;

    SmartPtr<MemoryStream> writeStream() const { return bytes_; }

private:
    String name_;
    String fullPath_;
    SmartPtr<MemoryStream> bytes_;
};

}  // namespace Core::IO
