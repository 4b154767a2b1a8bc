// Maps the library's encodings to the names of XML, and checks its tables against the system's.
#include "converter/xml_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace OpenSP {
namespace {

using Form = XmlEncoding::Form;

// Readers require a byte order mark in UTF-16, and many refuse one in the UCS forms.
constexpr Form utf8{"UTF-8", "UTF-8", "", false};
constexpr Form utf16{"UTF-16", "UTF-16", "\xFE\xFF", false};
constexpr Form ucs2{"ISO-10646-UCS-2", "UCS-2", "", false};
constexpr Form ucs4{"ISO-10646-UCS-4", "UCS-4", "", false};
constexpr Form utf32{"UTF-32BE", "UTF-32", "", false};
constexpr Form eucJp{"EUC-JP", "EUC-JP", "", true};
constexpr Form eucKr{"EUC-KR", "EUC-KR", "", true};
constexpr Form gb2312{"GB2312", "GB2312", "", true};
constexpr Form shiftJis{"Shift_JIS", "SJIS", "", true};
constexpr Form big5{"Big5", "BIG5", "", true};
constexpr Form koi8r{"KOI8-R", "KOI8-R", "", true};
constexpr Form latin[] = {
    {"ISO-8859-1", "ISO-8859-1", "", true}, {"ISO-8859-2", "ISO-8859-2", "", true},
    {"ISO-8859-3", "ISO-8859-3", "", true}, {"ISO-8859-4", "ISO-8859-4", "", true},
    {"ISO-8859-5", "ISO-8859-5", "", true}, {"ISO-8859-6", "ISO-8859-6", "", true},
    {"ISO-8859-7", "ISO-8859-7", "", true}, {"ISO-8859-8", "ISO-8859-8", "", true},
    {"ISO-8859-9", "ISO-8859-9", "", true},
};

struct Spelling {
    std::string_view name;
    const Form& form;
};

// The library's names, in any letter case.
constexpr Spelling spellings[] = {
    {"UTF-8", utf8},         {"XML", utf8},
    {"UTF-16", utf16},       {"UNICODE", utf16},
    {"UCS-2", ucs2},         {"ISO-10646-UCS-2", ucs2},
    {"UCS-4", ucs4},         {"ISO-10646-UCS-4", ucs4},
    {"UTF-32", utf32},       {"EUC-JP", eucJp},
    {"EUC-KR", eucKr},       {"EUC-CN", gb2312},
    {"GB2312", gb2312},      {"SJIS", shiftJis},
    {"SHIFT_JIS", shiftJis}, {"BIG5", big5},
    {"CN-BIG5", big5},       {"KOI8-R", koi8r},
    {"KOI8", koi8r},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return upper(x) == upper(y); });
}

const Form* formOf(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const std::string_view prefix : {"IS8859-", "ISO-8859-"}) {
        const char part = name.back();
        const bool numbered = name.size() == prefix.size() + 1 && part >= '1' && part <= '9';
        if (numbered && sameIgnoringCase(name.substr(0, prefix.size()), prefix)) return &latin[part - '1'];
    }
    const auto* spelling = std::ranges::find_if(
        spellings, [name](const Spelling& candidate) { return sameIgnoringCase(name, candidate.name); });
    return spelling == std::end(spellings) ? nullptr : &spelling->form;
}

class ByteCapture final : public OutputByteStream {
public:
    void flush() override {}
    void flushBuf(char byte) override { bytes += byte; }

    std::string bytes;
};

// Whether the system's reader of an encoding gets back a character as the library writes it.
class ReadBack final : private Encoder::Handler {
public:
    ReadBack(std::string_view xmlName, const CodingSystem& text)
        : reader_{::iconv_open("WCHAR_T", std::string{xmlName}.c_str())}, trial_{text.makeEncoder()} {
        trial_->setUnencodableHandler(this);
    }
    ReadBack(const ReadBack&) = delete;
    ~ReadBack() override {
        if (isOpen()) ::iconv_close(reader_);
    }

    bool readsBack(Char character) {
        if (character >= verdicts_.size()) return judge(character);
        Verdict& verdict = verdicts_[character];
        if (verdict == Verdict::unknown) verdict = judge(character) ? Verdict::same : Verdict::other;
        return verdict == Verdict::same;
    }

private:
    enum class Verdict : unsigned char { unknown, same, other };

    bool isOpen() const { return reader_ != reinterpret_cast<iconv_t>(-1); }

    // What the library cannot write at all, it reports itself.
    bool judge(Char character) {
        ByteCapture written;
        unencodable_ = false;
        // Through a constant, since the encoder may translate what it is given in place.
        const Char* const trial = &character;
        trial_->output(trial, 1, &written);
        if (unencodable_ || !isOpen()) return true;

        wchar_t read[2];
        char* in = written.bytes.data();
        size_t inLeft = written.bytes.size();
        auto* out = reinterpret_cast<char*>(read);
        size_t outLeft = sizeof read;
        ::iconv(reader_, nullptr, nullptr, nullptr, nullptr);
        const bool whole =
            ::iconv(reader_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
        return whole && outLeft == sizeof read - sizeof read[0] && static_cast<Char>(read[0]) == character;
    }

    void handleUnencodable(Char, OutputByteStream*) override { unencodable_ = true; }

    iconv_t reader_;
    std::unique_ptr<Encoder> trial_;
    bool unencodable_ = false;
    std::vector<Verdict> verdicts_ = std::vector<Verdict>(0x10000, Verdict::unknown);
};

class XmlEncoder final : public RecoveringEncoder {
public:
    XmlEncoder(const Form& form, const CodingSystem& text) : form_{form}, text_{text.makeEncoder()} {
        if (form.checked) readBack_.emplace(form.xmlName, text);
    }

    using RecoveringEncoder::output;

    void output(const Char* chars, size_t count, OutputByteStream* bytes) override {
        if (!readBack_) return text_->output(chars, count, bytes);
        size_t written = 0;
        for (size_t i = 0; i < count; ++i) {
            if (readBack_->readsBack(chars[i])) continue;
            text_->output(chars + written, i - written, bytes);
            handleUnencodable(chars[i], bytes);
            written = i + 1;
        }
        text_->output(chars + written, count - written, bytes);
    }

    void startFile(OutputByteStream* bytes) override {
        if (form_.byteOrderMark.empty()) return text_->startFile(bytes);
        bytes->sputn(form_.byteOrderMark.data(), form_.byteOrderMark.size());
    }

    void setUnencodableHandler(Handler* handler) override {
        RecoveringEncoder::setUnencodableHandler(handler);
        text_->setUnencodableHandler(handler);
    }

private:
    const Form& form_;
    std::unique_ptr<Encoder> text_;
    std::optional<ReadBack> readBack_;
};

}  // namespace

std::unique_ptr<XmlEncoding> XmlEncoding::named(std::string_view name, const CodingSystemKit& kit) {
    const Form* form = formOf(name);
    if (!form) return nullptr;
    const CodingSystem* text = kit.makeCodingSystem(std::string{form->libraryName}.c_str(), false);
    if (!text) return nullptr;
    const std::string_view declared = sameIgnoringCase(name, form->xmlName) ? name : form->xmlName;
    return std::unique_ptr<XmlEncoding>{new XmlEncoding{*form, *text, widen(declared)}};
}

Encoder* XmlEncoding::makeEncoder() const {
    return new XmlEncoder{form_, text_};
}

}  // namespace OpenSP
