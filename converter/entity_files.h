// The files that entities go to when they are not expanded: two of declarations, and one for the text
// of each external entity.
#pragma once

#include <map>

#include "converter/output_directory.h"

namespace OpenSP {

// The kinds of internal entity whose declarations differ.
enum class InternalForm { text, cdata, sdata, sdataPi };

// The quote that needs no escape around `text`, unless it holds both.
char chooseQuoteChar(Chars text);

// An XML entity has one text, while an SGML entity may convert differently at each reference. So the
// first text is kept, and the operations that take one answer whether a reference would stand for it.
class EntityFiles {
public:
    EntityFiles(OutputDirectory directory, const OutputOptionSet& options, const Host& host);

    // Call when the DTD has been read, which may have had one of these files among its inputs.
    void openDeclarationFiles();

    // Empty while the file is not open.
    const std::string& externalDeclarationsPath() const { return external_.path; }
    const std::string& internalDeclarationsPath() const { return internal_.path; }

    bool declareInternal(Chars name, Chars xml, InternalForm form);

    // On the first use of a name, declares the entity and creates its file.
    void declareExternal(const Entity& entity);
    bool storeExternal(Chars name, Chars xml);

private:
    struct DeclarationFile {
        std::string path;
        std::unique_ptr<OutputFile> file;

        void write(Chars xml) const;
    };

    // Entities with the same system identifier share one.
    struct TextFile {
        std::filesystem::path source;
        std::unique_ptr<OutputFile> file;  // Open until it has its text.
        CharString xml;
    };

    DeclarationFile openDeclarationFile(std::string_view name) const;
    std::shared_ptr<TextFile> textFileAt(const std::string& path, Chars systemId);

    OutputDirectory directory_;
    const OutputOptionSet& options_;
    const Host& host_;
    DeclarationFile external_;
    DeclarationFile internal_;
    std::map<CharString, CharString> internalTexts_;
    std::map<CharString, std::shared_ptr<TextFile>, std::less<>> textFilesByName_;
    std::map<FileId, std::shared_ptr<TextFile>> textFilesById_;
};

}  // namespace OpenSP
