// Buffered text streams with the Windows text-mode rules, over a binary file.
//
// Every working file goes through here so that the program behaves the same
// natively and on Windows: LF is written as CR LF, CR LF reads back as LF, a
// lone CR is delivered unchanged, and the byte 0x1A ends the file until the
// stream is rewound.  Writes always go to the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>

struct TextStream;
struct FileIdentity;
enum class TextEncoding;

// mode "r": an existing file, read only.  mode "w+": created or emptied,
// read and write.  mode "a+": created or kept as it is, read and write.
// mode "x+": a new file, read and write, refused when anything has the name.
// Returns nullptr when the file cannot be opened, also for a folder and for a
// device that would tie the program up (COM1, LPT1, AUX, PRN on Windows).
TextStream* OpenTextStream(const char* path, const char* mode);
bool IsWritable(const TextStream* stream);
// The identity of the file the stream is on; false when it cannot be had.
bool StreamIdentity(const TextStream* stream, FileIdentity* identity);
// For a stream open for reading, before it is read: reads the whole file once
// to tell its encoding (text/unicode_text.h) and, for UTF-8 or UTF-16, from
// then on delivers its text in cp1252, the byte-order mark left out, before
// the text-mode rules apply.  Returns the encoding found.
TextEncoding UseDetectedEncoding(TextStream* stream);
// Writes out pending output and closes; false when any output was lost
// since the stream was opened or last rewound.
bool CloseTextStream(TextStream* stream);

// Like fgets: stores bytes up to and including an LF, or size-1 bytes, then a
// terminator.  When nothing at all can be read, returns false and leaves the
// buffer exactly as it was.
bool ReadLine(TextStream* stream, char* buffer, int size);
// The same, and codes[i] is the character that buffer[i] stands for: for a
// UTF-8 or UTF-16 file the one it held, also where its cp1252 byte is '?';
// for a cp1252 file the character of the byte.  codes holds size entries.
bool ReadLineCharacters(TextStream* stream, char* buffer, uint32_t* codes, int size);
// The end-of-file indicator: set by the read that meets the end (or an error),
// cleared only by RewindStream.
bool AtEndOfFile(const TextStream* stream);
// Writes out pending output, clears the end-of-file and error indicators
// and moves to the start.
void RewindStream(TextStream* stream);
// Writes out pending output; false when the file refused it.
bool FlushStream(TextStream* stream);
// Writes out pending output and has the system put it on the disk; false
// (and the error indicator set) when any of it was refused.
bool SyncStream(TextStream* stream);

// Appends text unchanged (LF becomes CR LF on disk).  False on a stream that
// accepts no writing, or when the file refused output during the call: that
// output is lost, and later writes are tried again.
bool WriteText(TextStream* stream, const char* text);
bool WriteBytes(TextStream* stream, const char* bytes, size_t count);
// Appends bytes exactly as given, an LF staying one byte: for formats whose
// readers want LF line ends.
bool WriteUnchanged(TextStream* stream, const char* bytes, size_t count);
// Appends bytes that hold no LF, then the line end (CR LF on disk): the
// generator's entries, written without looking for LFs that are not there.
bool WriteLine(TextStream* stream, const char* bytes, size_t count);
// The file's length in bytes on disk, pending output written first; -1 when
// it cannot be had.
long long StreamSize(TextStream* stream);
// Just after the last LF among the file's first end bytes on disk, or 0 when
// they hold none: where the line that follows them starts.  -1 when the file
// cannot be read.
long long LineStartBefore(TextStream* stream, long long end);
// Cuts the file back to its first length bytes in one step, pending output
// written first; a file already that short is left alone, so it never grows.
// Reading goes on from where it stood.  False when the file refused.
bool TruncateStream(TextStream* stream, long long length);

// "%i": signed decimal, '-' when negative, no fill.
bool WriteInt(TextStream* stream, int32_t value);

// Decimal parsing as the C library's atoi does it, but saturated to the
// 32-bit range instead of overflowing: leading white space, one optional
// sign, digits up to the first other byte; no digit gives 0.
int32_t ParseInt(const char* text);
// The same, and *end is set to the first byte after the number (after the
// white space and sign when there are no digits).
int32_t ParseIntEnd(const char* text, const char** end);
