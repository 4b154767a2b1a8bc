// Quoting of names for messages. Nothing here changes errno, so a name can be quoted between a failed
// call and its report. For single-threaded programs.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "support/quote_engine.h"

namespace support {

// The kinds that a user can name, for argument matching.
inline constexpr std::array<std::string_view, 8> quote_kind_names{
    "literal", "shell", "shell-always", "c", "c-maybe", "escape", "locale", "clocale"};
inline constexpr std::array quote_kind_values{quote_literal, quote_shell,  quote_shell_always, quote_c,
                                              quote_c_maybe, quote_escape, quote_locale,       quote_clocale};

extern quote_settings default_quote_settings;
inline constexpr quote_settings msg_quote_settings{.kind = quote_locale};

// Aborts for quote_custom, which needs marks.
quote_settings quote_settings_for_kind(quote_kind kind);

quote_settings copy_quote_settings(const quote_settings& settings = default_quote_settings);
quote_kind get_quote_kind(const quote_settings& settings = default_quote_settings);
void set_quote_kind(quote_kind kind, quote_settings& settings = default_quote_settings);

// These two return the previous value.
bool set_char_quoted(char byte, bool quoted, quote_settings& settings = default_quote_settings);
unsigned set_quote_option_bits(unsigned bits, quote_settings& settings = default_quote_settings);

// Selects quote_custom. The marks are not copied; a null one aborts.
void set_custom_quote_marks(const char* open, const char* close,
                            quote_settings& settings = default_quote_settings);

// As quote_engine.
std::size_t quote_to_buffer(std::span<char> out, std::string_view text,
                            const quote_settings& settings = default_quote_settings);

// The first keeps NUL bytes that the kind cannot escape; the second drops them, for use as a C string.
std::string quote_to_new_string_len(std::string_view text,
                                    const quote_settings& settings = default_quote_settings);
std::string quote_to_new_string(std::string_view text,
                                const quote_settings& settings = default_quote_settings);

// Quotes into a process-wide buffer, so that the result can go straight into a format's arguments. It is
// valid until the same slot is used again or quote_slots_free runs. A negative slot aborts.
const char* quote_in_slot(int slot, std::string_view text, const quote_settings& settings);
void quote_slots_free();

// Shorthands for quote_in_slot. Those without a slot use slot 0; those ending in _len take any bytes.

const char* quote_for_msg_slot_len(int slot, std::string_view text);
const char* quote_for_msg_slot(int slot, const char* text);
const char* quote_for_msg_len(std::string_view text);
const char* quote_for_msg(const char* text);

const char* quote_default_slot_len(int slot, std::string_view text);
const char* quote_default_slot(int slot, const char* text);
const char* quote_default_len(std::string_view text);
const char* quote_default(const char* text);

const char* quote_as_kind_slot_len(int slot, quote_kind kind, std::string_view text);
const char* quote_as_kind_slot(int slot, quote_kind kind, const char* text);
const char* quote_as_kind_len(quote_kind kind, std::string_view text);
const char* quote_as_kind(quote_kind kind, const char* text);

// The default settings, with one more byte to be quoted.
const char* quote_with_char_len(std::string_view text, char byte);
const char* quote_with_char(const char* text, char byte);
const char* quote_with_colon_len(std::string_view text);
const char* quote_with_colon(const char* text);

// The default settings, with the given marks.
const char* quote_custom_marks_slot_len(int slot, const char* open, const char* close, std::string_view text);
const char* quote_custom_marks_slot(int slot, const char* open, const char* close, const char* text);
const char* quote_custom_marks_len(const char* open, const char* close, std::string_view text);
const char* quote_custom_marks(const char* open, const char* close, const char* text);

}  // namespace support
