// The files that entities go to when they are not expanded: two of declarations, and one for the text
// of each external entity.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "converter/output_directory.h"

namespace OpenSP {

// The kinds of internal entity whose declarations differ.
enum class InternalForm { text, cdata, sdata, sdataPi };

// The quote that needs no escape around `text`, unless it holds both.
char chooseQuoteChar(Chars text);

// An XML entity has one text, while an SGML entity may convert differently at each reference. So the
// first text is kept, and the operations that take one answer whether a reference would stand for it.
//
// The text of an external entity is written as soon as the entity has ended, under a temporary name, so that
// it does not wait in memory. Nothing takes the place of an existing file before `write`: until the parser
// has finished, an input that it has yet to open, such as the DTD of a subdocument, may have the name of an
// output file. No two outputs may lead to one file, whatever the links on their way.
class EntityFiles {
public:
    EntityFiles(OutputDirectory directory, const OutputOptionSet& options, const Host& host);

    // Call when the DTD has been read.
    void chooseDeclarationFiles();

    // Empty while no file has been chosen.
    const std::string& externalDeclarationsPath() const { return external_.path; }
    const std::string& internalDeclarationsPath() const { return internal_.path; }

    bool declareInternal(Chars name, Chars xml, InternalForm form);

    // On the first use of a name, declares the entity and chooses its file.
    void declareExternal(Chars name, const Entity& entity);
    bool storeExternal(Chars name, Chars xml);

    // Puts every file in place, once none of them is an input and all of them are written whole. A file that
    // got no text stays empty. Ends the run at the first refusal or failed write, before any file is renamed.
    void write();
    // For a run that cannot go on: nothing is written, and every earlier output stays as it was.
    void abandon();

private:
    struct DeclarationFile {
        std::string path;
        FileSlot::Key destination;
        CharString xml;
    };

    // What is kept of a text to tell whether another is the same, without keeping it. A cryptographic hash,
    // since a document could otherwise be written so that two different texts pass for one.
    struct Digest {
        size_t length;
        std::array<unsigned char, 32> sha256;
        static Digest of(Chars xml);
        bool operator==(const Digest&) const = default;
    };

    // Entities with the same system identifier share one.
    struct TextFile {
        std::filesystem::path source;
        std::string path;
        FileSlot::Key destination;
        std::optional<Digest> text;
        std::unique_ptr<StagedFile> staged;
    };

    DeclarationFile chooseDeclarationFile(std::string_view name);
    std::shared_ptr<TextFile> textFileAt(const std::string& path, Chars systemId);
    // Ends the run if another output leads to the same file.
    void refuseSecondWriter(const std::string& path, const FileSlot::Key& destination) const;

    OutputDirectory directory_;
    const OutputOptionSet& options_;
    const Host& host_;
    DeclarationFile external_;
    DeclarationFile internal_;
    std::map<CharString, CharString> internalTexts_;
    std::map<CharString, std::shared_ptr<TextFile>, std::less<>> textFilesByName_;
    std::map<FileSlot::Key, std::shared_ptr<TextFile>> textFilesByDestination_;
    std::vector<std::shared_ptr<TextFile>> textFiles_;  // In the order of first use.
    bool abandoned_ = false;
};

}  // namespace OpenSP
