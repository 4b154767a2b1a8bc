// The chain of streams from characters to a descriptor.
#include "converter/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace OpenSP {
namespace {

// Carries characters through an encoder into a byte buffer and on to a descriptor, remembering the
// first failure. A character that the encoding lacks becomes a decimal reference, such as
// "&#8364;" for number 8364.
void writeCharRef(OutputCharStream& stream, Char character) {
    stream << "&#" << static_cast<unsigned long>(character) << ';';
}

}  // namespace

// Giving a name also hands over the descriptor: close() closes only the descriptor of a named
// stream.
CheckedOutputByteStream::CheckedOutputByteStream(int descriptor, Chars name, Host& host)
    : CheckedOutputByteStream{descriptor, host} {
    name_.emplace(name);
}

CheckedOutputByteStream::CheckedOutputByteStream(int descriptor, Host& host)
    : descriptor_{descriptor}, host_{host} {
    ptr_ = buffer_.data();
    end_ = ptr_ + buffer_.size();
}

CheckedOutputByteStream::~CheckedOutputByteStream() {
    close();
}

bool CheckedOutputByteStream::close() {
    flush();
    // The descriptor becomes -1 before the result is known, so the destructor's second close()
    // does not close it again.
    if (name_ && descriptor_ >= 0 && ::close(std::exchange(descriptor_, -1)) != 0) noteError(errno);
    return !failed_;
}

void CheckedOutputByteStream::flush() {
    for (const char* next = buffer_.data(); next < ptr_ && !failed_ && descriptor_ >= 0;) {
        // A write may take only part: if 4 of 10 bytes go out, the next round starts at the fifth.
        const ssize_t written = ::write(descriptor_, next, static_cast<size_t>(ptr_ - next));
        if (written >= 0) {
            next += written;
        } else if (errno != EINTR) {
            noteError(errno);
        }
    }
    // Happens after a failure too, dropping the unwritten bytes so that the buffer has room again.
    ptr_ = buffer_.data();
}

void CheckedOutputByteStream::flushBuf(char byte) {
    flush();
    *ptr_++ = byte;
}

void CheckedOutputByteStream::noteError(int error) {
    if (failed_) return;
    failed_ = true;
    if (name_) {
        host_.reportWriteError(*name_, error);
    } else {
        host_.noteWriteFailure();
    }
}

OutputFile::OutputFile(int descriptor, Chars name, LineEnds lineEnds, Host& host)
    : bytes_{descriptor, name, host},
      chars_{std::make_unique<EncodeOutputCharStream>(&bytes_, host.app().outputCodingSystem())} {
    // The record stream takes over the encoder, hence release().
    if (lineEnds == LineEnds::translated) chars_ = std::make_unique<RecordOutputCharStream>(chars_.release());
    chars_->setEscaper(writeCharRef);
}

}  // namespace OpenSP
