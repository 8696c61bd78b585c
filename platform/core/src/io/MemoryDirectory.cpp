/*
 * Keeps a tree of folders and files in memory. A folder holds two lists of name and object pairs
 * in order of creation, and lookups search them linearly by name. Creating checks the name and
 * adds an entry; the stream returned for a new file writes straight into the bytes the tree holds,
 * so they can be read back through getFile.
 */
#include <core/Exception.h>
#include <core/io/Directory.h>

#include "MemoryFile.h"

#include <algorithm>

namespace Core::IO {

namespace {

void checkName(const String& name, const char* what)
{
    // A separator in a name would make one entry look like a nested path in getFullPath.
    if (name.empty() || name.find(String("/")) != String::npos || name.find(String("\\")) != String::npos)
        throw ArgumentException(std::string("\"") + name.toUtf8() + "\" is not a " + what + " name");
}

template <class Entries>
auto findEntry(Entries& entries, const String& name)
{
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
}

}  // namespace

IDirectory::~IDirectory() = default;

MemoryDirectory::MemoryDirectory(const String& name, const String& parentPath) : name_(name), parentPath_(parentPath) {}

MemoryDirectory::~MemoryDirectory() = default;

void MemoryDirectory::createSubDirectory(const String& name)
{
    checkName(name, "folder");
    // Asking again for an existing folder leaves it and its contents alone, whereas createNewFile
    // replaces a file of the same name.
    if (findEntry(directories_, name) != directories_.end()) return;
    directories_.emplace_back(name, makeObject<MemoryDirectory>(name, getFullPath()));
}

SmartPtr<Stream> MemoryDirectory::createNewFile(const String& name)
{
    checkName(name, "file");
    const String folder = getFullPath();
    auto file = makeObject<MemoryFile>(name, folder.empty() ? name : folder + String("/") + name);
    SmartPtr<Stream> stream = file->writeStream();
    auto existing = findEntry(files_, name);
    if (existing != files_.end())
        existing->second = file;  // keeps its place in the order
    else
        files_.emplace_back(name, file);
    return stream;
}

String MemoryDirectory::getFullPath()
{
    // Below a root with an empty name, folder "a" gets the path "a" without a leading slash, and
    // its child "b" gets "a/b".
    if (parentPath_.empty()) return name_;
    return parentPath_ + String("/") + name_;
}

Vector<SmartPtr<IFile>> MemoryDirectory::getFiles()
{
    Vector<SmartPtr<IFile>> out;
    out.reserve(files_.size());
    for (const auto& e : files_) out.push_back(e.second);
    return out;
}

Vector<SmartPtr<IDirectory>> MemoryDirectory::getSubDirectories()
{
    Vector<SmartPtr<IDirectory>> out;
    out.reserve(directories_.size());
    for (const auto& e : directories_) out.push_back(e.second);
    return out;
}

SmartPtr<IFile> MemoryDirectory::getFile(const String& name)
{
    auto it = findEntry(files_, name);
    // A missing name gives an empty pointer, not an exception.
    return it == files_.end() ? SmartPtr<IFile>() : it->second;
}

SmartPtr<IDirectory> MemoryDirectory::getSubDirectory(const String& name)
{
    auto it = findEntry(directories_, name);
    return it == directories_.end() ? SmartPtr<IDirectory>() : it->second;
}

void MemoryDirectory::deleteDirectory(const String& name)
{
    auto it = findEntry(directories_, name);
    if (it != directories_.end()) directories_.erase(it);
}

}  // namespace Core::IO
