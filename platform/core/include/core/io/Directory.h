#pragma once

#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/Vector.h>
#include <core/io/Stream.h>

#include <map>
#include <string_view>

namespace Core::IO {

// A file of an in-memory tree.
class IFile : public Object {
public:
    ~IFile() override;
    virtual String getName() = 0;
    // The path from the tree's root, "/" between names: "OEBPS/epb.opf".
    virtual String getFullPath() = 0;
    // A stream on the file's bytes, positioned at the start.
    virtual SmartPtr<Stream> getStream() = 0;
    virtual std::string_view contents() = 0;
    // Drops the bytes (the archive has them), keeping the name.
    virtual void discardContents() = 0;
};

// A folder of an in-memory tree. Names are compared exactly.
class IDirectory : public Object {
public:
    ~IDirectory() override;
    virtual void createSubDirectory(const String& name) = 0;         // no-op when it exists
    virtual SmartPtr<Stream> createNewFile(const String& name) = 0;  // an empty stream; replaces a file of that name
    virtual String getFullPath() = 0;
    virtual Vector<SmartPtr<IFile>> getFiles() = 0;
    virtual String getName() = 0;
    virtual Vector<SmartPtr<IDirectory>> getSubDirectories() = 0;
    virtual SmartPtr<IFile> getFile(const String& name) = 0;               // empty when there is none
    virtual SmartPtr<IDirectory> getSubDirectory(const String& name) = 0;  // empty when there is none
    virtual void deleteDirectory(const String& name) = 0;
};

// The in-memory tree; the root is MemoryDirectory("", "").
class MemoryDirectory : public IDirectory {
public:
    MemoryDirectory(const String& name, const String& parentPath);
    ~MemoryDirectory() override;

    void createSubDirectory(const String& name) override;
    SmartPtr<Stream> createNewFile(const String& name) override;
    String getFullPath() override;
    Vector<SmartPtr<IFile>> getFiles() override;
    String getName() override { return name_; }
    Vector<SmartPtr<IDirectory>> getSubDirectories() override;
    SmartPtr<IFile> getFile(const String& name) override;
    SmartPtr<IDirectory> getSubDirectory(const String& name) override;
    void deleteDirectory(const String& name) override;

private:
    String name_;
    String parentPath_;
    Vector<std::pair<String, SmartPtr<IFile>>> files_;             // creation order
    Vector<std::pair<String, SmartPtr<IDirectory>>> directories_;  // creation order
};

}  // namespace Core::IO
