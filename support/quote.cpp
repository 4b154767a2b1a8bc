/*
 * Lets callers quote a text within an expression, by wrapping quote_engine with settings and
 * storage. The shorthands choose settings and a slot and end in quote_in_slot, which quotes into
 * that slot's buffer and, if the result does not fit, enlarges the buffer and quotes again. The
 * slots and the default settings are shared by the whole process, so each use of a slot overwrites
 * its previous text.
 */
#include "support/quote.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "support/allocation.h"
#include "support/saved_errno.h"

namespace support {
namespace {

struct quote_slot {
    std::size_t size = 0;
    Block<char> buffer;
};

// Serves slot 0 until a text outgrows it, so that most messages need no memory.
std::array<char, 256> quote_slot0_buffer;

// Constructed before main, and so still alive in the exit handlers that main registers.
std::vector<quote_slot> quote_slots;

// An empty span, for a slot that has no buffer yet, makes the engine merely measure.
std::span<char> buffer_of(std::size_t slot) {
    if (slot < quote_slots.size() && quote_slots[slot].buffer) {
        return {quote_slots[slot].buffer.get(), quote_slots[slot].size};
    }
    return slot == 0 ? quote_slot0_buffer : std::span<char>{};
}

void replace_buffer(std::size_t slot, std::size_t size) {
    // Slots skipped over get no buffer, which is why buffer_of tests the pointer as well as the
    // index.
    if (slot >= quote_slots.size()) quote_slots.resize(slot + 1);
    // The assignment frees the slot's old buffer, and pointers handed out earlier for this slot
    // die with it.
    quote_slots[slot] = {size, alloc_chars_or_die(size)};
}

quote_settings dropping_nul(quote_settings settings) {
    settings.option_bits |= quote_drop_nul;
    return settings;
}

}  // namespace

// Initialized before any constructor of a global runs, so such code may already use or change it.
constinit quote_settings default_quote_settings;

quote_settings quote_settings_for_kind(quote_kind kind) {
    if (kind == quote_custom) std::abort();
    return {.kind = kind};
}

quote_settings copy_quote_settings(const quote_settings& settings) {
    return settings;
}

quote_kind get_quote_kind(const quote_settings& settings) {
    return settings.kind;
}

void set_quote_kind(quote_kind kind, quote_settings& settings) {
    settings.kind = kind;
}

bool set_char_quoted(char byte, bool quoted, quote_settings& settings) {
    // `member` is a proxy that writes through to the set, so the old value must be copied into a
    // bool before the assignment. The cast keeps bytes above 127 from becoming negative indexes.
    auto member = settings.extra_quoted[static_cast<unsigned char>(byte)];
    const bool previous = member;
    member = quoted;
    return previous;
}

unsigned set_quote_option_bits(unsigned bits, quote_settings& settings) {
    return std::exchange(settings.option_bits, bits);
}

void set_custom_quote_marks(const char* open, const char* close, quote_settings& settings) {
    if (!open || !close) std::abort();
    settings.kind = quote_custom;
    settings.open_quote = open;
    settings.close_quote = close;
}

std::size_t quote_to_buffer(std::span<char> out, std::string_view text, const quote_settings& settings) {
    const SavedErrno saved;
    return quote_engine(out, text, settings);
}

std::string quote_to_new_string_len(std::string_view text, const quote_settings& settings) {
    const SavedErrno saved;
    // The first pass has no room and only yields the length. The second fills the string exactly;
    // the engine then finds no room for its NUL, and the string supplies its own.
    std::string quoted(quote_engine({}, text, settings), '\0');
    quote_engine(quoted, text, settings);
    return quoted;
}

std::string quote_to_new_string(std::string_view text, const quote_settings& settings) {
    return quote_to_new_string_len(text, dropping_nul(settings));
}

// Names that appear in the same message need different slots, or the later one replaces the
// earlier. The text must not lie in the slot's own buffer, which is written while the text is
// read.
const char* quote_in_slot(int slot, std::string_view text, const quote_settings& settings) {
    if (slot < 0) std::abort();
    const SavedErrno saved;
    const auto index = static_cast<std::size_t>(slot);
    // The result is read up to its first NUL, so a NUL left in it would cut the text short.
    const quote_settings for_c_string = dropping_nul(settings);

    const std::size_t length = quote_engine(buffer_of(index), text, for_c_string);
    // The length leaves out the closing NUL: in the 256 bytes of slot 0, 255 fit and 256 do not.
    // Other slots take this path on first use, as their size is 0.
    if (length >= buffer_of(index).size()) {
        replace_buffer(index, length + 1);
        quote_engine(buffer_of(index), text, for_c_string);
    }
    // Asks again, since replace_buffer may have put another buffer in place.
    return buffer_of(index).data();
}

void quote_slots_free() {
    // Ends the life of the allocated results. Slots can be used again afterwards; slot 0 goes back
    // to its static buffer.
    quote_slots = std::vector<quote_slot>{};
}

const char* quote_for_msg_slot_len(int slot, std::string_view text) {
    return quote_in_slot(slot, text, msg_quote_settings);
}

// Here, as in the other forms that take a `const char*`, the length comes from the closing NUL, so
// the pointer must not be null.
const char* quote_for_msg_slot(int slot, const char* text) {
    return quote_for_msg_slot_len(slot, text);
}

const char* quote_for_msg_len(std::string_view text) {
    return quote_for_msg_slot_len(0, text);
}

const char* quote_for_msg(const char* text) {
    return quote_for_msg_slot_len(0, text);
}

const char* quote_default_slot_len(int slot, std::string_view text) {
    return quote_in_slot(slot, text, default_quote_settings);
}

const char* quote_default_slot(int slot, const char* text) {
    return quote_default_slot_len(slot, text);
}

const char* quote_default_len(std::string_view text) {
    return quote_default_slot_len(0, text);
}

const char* quote_default(const char* text) {
    return quote_default_slot_len(0, text);
}

const char* quote_as_kind_slot_len(int slot, quote_kind kind, std::string_view text) {
    // Starts from fresh settings, so option bits and extra bytes set in default_quote_settings
    // have no effect here.
    return quote_in_slot(slot, text, quote_settings_for_kind(kind));
}

const char* quote_as_kind_slot(int slot, quote_kind kind, const char* text) {
    return quote_as_kind_slot_len(slot, kind, text);
}

const char* quote_as_kind_len(quote_kind kind, std::string_view text) {
    return quote_as_kind_slot_len(0, kind, text);
}

const char* quote_as_kind(quote_kind kind, const char* text) {
    return quote_as_kind_slot_len(0, kind, text);
}

const char* quote_with_char_len(std::string_view text, char byte) {
    // A copy, so that the extra byte applies to this call alone.
    quote_settings settings = default_quote_settings;
    set_char_quoted(byte, true, settings);
    return quote_in_slot(0, text, settings);
}

const char* quote_with_char(const char* text, char byte) {
    return quote_with_char_len(text, byte);
}

const char* quote_with_colon_len(std::string_view text) {
    return quote_with_char_len(text, ':');
}

const char* quote_with_colon(const char* text) {
    return quote_with_char_len(text, ':');
}

const char* quote_custom_marks_slot_len(int slot, const char* open, const char* close,
                                        std::string_view text) {
    // Keeps the default option bits and extra bytes and replaces just the kind and marks. The
    // marks are copied into the output, so they need to live only as long as the call.
    quote_settings settings = default_quote_settings;
    set_custom_quote_marks(open, close, settings);
    return quote_in_slot(slot, text, settings);
}

const char* quote_custom_marks_slot(int slot, const char* open, const char* close, const char* text) {
    return quote_custom_marks_slot_len(slot, open, close, text);
}

const char* quote_custom_marks_len(const char* open, const char* close, std::string_view text) {
    return quote_custom_marks_slot_len(0, open, close, text);
}

const char* quote_custom_marks(const char* open, const char* close, const char* text) {
    return quote_custom_marks_slot_len(0, open, close, text);
}

}  // namespace support
