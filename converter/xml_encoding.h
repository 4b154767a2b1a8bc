// The output encodings, as an XML document names and writes them.
#pragma once

#include <memory>
#include <string_view>

#include "converter/opensp.h"

namespace OpenSP {

// One of the library's encodings, under the name that XML readers know. What it cannot write as they
// read it, the encoder hands to the unencodable handler, as the library does for what it cannot write
// at all. Files in an encoding that needs a byte order mark begin with the right one.
class XmlEncoding final : public CodingSystem {
public:
    // Null when the library has no encoding of this name, or XML none that a reader would know.
    static std::unique_ptr<XmlEncoding> named(std::string_view name, const CodingSystemKit& kit);

    // The name for the XML declaration: the one that was asked for, unless readers know another.
    const CharString& declaredName() const { return declaredName_; }
    bool isUtf8() const { return form_.xmlName == "UTF-8"; }

    Decoder* makeDecoder() const override { return text_.makeDecoder(); }
    Encoder* makeEncoder() const override;
    unsigned fixedBytesPerChar() const override { return text_.fixedBytesPerChar(); }

    struct Form {
        std::string_view xmlName;
        std::string_view libraryName;  // Of the encoding that writes the text.
        std::string_view byteOrderMark;
        bool checked;  // Whether each character is read back, since the library's tables may differ.
    };

private:
    XmlEncoding(const Form& form, const CodingSystem& text, CharString declaredName)
        : form_{form}, text_{text}, declaredName_{std::move(declaredName)} {}

    const Form& form_;
    const CodingSystem& text_;
    CharString declaredName_;
};

}  // namespace OpenSP
