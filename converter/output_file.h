// Encoded output to a descriptor. The library's own file stream would hide a failed write.
#pragma once

#include <array>
#include <memory>

#include "converter/host.h"

namespace OpenSP {

// Owns the descriptor. Reports the first failure to write or close it, and discards output from then on.
class CheckedOutputByteStream final : public OutputByteStream {
public:
    CheckedOutputByteStream(int descriptor, Chars name, Host& host);
    CheckedOutputByteStream(const CheckedOutputByteStream&) = delete;
    ~CheckedOutputByteStream() override;

    void flush() override;
    void flushBuf(char byte) override;
    // False when a write or the close has failed.
    bool close();

private:
    void noteError(int error);

    int descriptor_;
    CharString name_;
    Host& host_;
    bool failed_ = false;
    std::array<char, 1 << 16> buffer_;
};

enum class LineEnds { translated, raw };

// Writes in the output encoding, and what that lacks as character references. Closes when destroyed.
class OutputFile {
public:
    OutputFile(int descriptor, Chars name, LineEnds lineEnds, Host& host);
    ~OutputFile() { flush(); }

    void write(Chars chars) { chars_->write(chars.data(), chars.size()); }
    void flush() { chars_->flush(); }
    // False when anything that was written has not reached the file.
    bool close() {
        flush();
        return bytes_.close();
    }

private:
    CheckedOutputByteStream bytes_;
    std::unique_ptr<OutputCharStream> chars_;
};

}  // namespace OpenSP
