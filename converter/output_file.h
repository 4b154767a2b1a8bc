// Encoded output to a descriptor. The library's own file stream would hide a failed write.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "converter/host.h"

namespace OpenSP {

// Owns the descriptor. Reports the first failure to write or close it, and discards output from then on.
class CheckedOutputByteStream final : public OutputByteStream {
public:
    CheckedOutputByteStream(int descriptor, Chars name, Host& host);
    // For the messages, whose loss cannot be reported, and is only noted as a failed write. The descriptor is
    // left open, for what is written as the process exits.
    CheckedOutputByteStream(int descriptor, Host& host);
    CheckedOutputByteStream(const CheckedOutputByteStream&) = delete;
    ~CheckedOutputByteStream() override;

    void flush() override;
    void flushBuf(char byte) override;
    // False when a write or the close has failed.
    bool close();

private:
    void noteError(int error);

    int descriptor_;
    std::optional<CharString> name_;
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

namespace detail {
struct MessageBytes {
    CheckedOutputByteStream bytes;
};
}  // namespace detail

// The run's messages, for the application's reporter, which owns it. The library's own stream would hide a
// failed write, and a run whose messages are lost would pass for one without any.
class MessageStream final : private detail::MessageBytes, public EncodeOutputCharStream {
public:
    MessageStream(int descriptor, const OutputCodingSystem* coding, Host& host)
        : MessageBytes{{descriptor, host}}, EncodeOutputCharStream{&bytes, coding} {}
};

}  // namespace OpenSP
