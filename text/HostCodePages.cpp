/*
 * Converts between multibyte text and UTF-16 on the host, giving the results of the Windows calls
 * with iconv as the source of the characters. ToUtf16 and FromUtf16 check their arguments, then
 * compute UTF-8 directly or look up a table for the code page. A table is built on first use by
 * asking iconv about single bytes and pairs, corrected where Windows differs, inverted for
 * encoding, and then kept unchanged for the life of the process. Both directions write through
 * Output, which counts the units and turns lack of room into the result 0. Code page 0 must be
 * resolved by the caller.
 */
#include "HostCodePages.h"

#include "CodePage.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Text::Host {

namespace {

constexpr unsigned kUtf8 = 65001;
constexpr unsigned kAscii = 20127;
constexpr char16_t kReplacement = 0xFFFD;
// Zero could not mark a missing character here, because it is the valid encoding of U+0000.
constexpr std::uint16_t kNoBytes = 0xFFFF; // no code page here has 0xFF as a lead byte

struct IconvName {
    unsigned codePage;
    const char* name;
};

// Apart from UTF-8, a code page missing from this list counts as not installed. A new double-byte
// one also needs its lead bytes in IsLeadByteOf, or its table is built as a single-byte one.
constexpr IconvName kIconvNames[] = {
    {437, "CP437"},         {850, "CP850"},         {852, "CP852"},        {855, "CP855"},
    {857, "CP857"},         {860, "CP860"},         {861, "CP861"},        {862, "CP862"},
    {863, "CP863"},         {864, "CP864"},         {865, "CP865"},        {866, "CP866"},
    {869, "CP869"},         {874, "CP874"},         {932, "CP932"},        {936, "CP936"},
    {949, "CP949"},         {950, "CP950"},         {1250, "CP1250"},      {1251, "CP1251"},
    {1252, "CP1252"},       {1253, "CP1253"},       {1254, "CP1254"},      {1255, "CP1255"},
    {1256, "CP1256"},       {1257, "CP1257"},       {1258, "CP1258"},      {10000, "MACINTOSH"},
    {kAscii, "ASCII"},      {20866, "KOI8-R"},      {21866, "KOI8-U"},     {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"}, {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"}, {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
};

// Single bytes of the double-byte code pages that iconv leaves undecoded but Windows maps.
struct SpecialByte {
    unsigned codePage;
    unsigned char byte;
    char16_t unit;
};

// Consulted only where iconv decodes nothing. An entry also makes the byte defined, so its
// character encodes back to it: 0x80 in 949 becomes U+0080 and returns as 0x80.
constexpr SpecialByte kSpecialBytes[] = {
    {932, 0x80, 0x0080}, {932, 0xA0, 0xF8F0}, {932, 0xFD, 0xF8F1}, {932, 0xFE, 0xF8F2},
    {932, 0xFF, 0xF8F3}, {936, 0x80, 0x20AC}, {936, 0xFF, 0xF8F5}, {949, 0x80, 0x0080},
    {949, 0xFF, 0xF8F7}, {950, 0x80, 0x0080}, {950, 0xFF, 0xF8F8},
};

// The unaccented letter of each of U+00C0 to U+017F ('.' for none), from the canonical
// decompositions: what the system's best fit writes for an accented letter the code page lacks.
constexpr char kBaseLetters[] = "AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
                                "AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHh..IiIiIiIiI...JjKk.LlLlLl"
                                "....NnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTt..UuUuUuUuUuUuWwYyYZzZzZz.";
// U+00E9 has index 0xE9 - 0xC0 = 41 in the letters, which holds 'e'. The assertion ties the length
// of the string to the range up to U+017F, so an index below 0x180 stays inside it.
constexpr char16_t kFirstAccented = 0xC0;
static_assert(sizeof(kBaseLetters) - 1 == 0x180 - kFirstAccented);

// Both directions of one code page. Decoding goes through lead, then single or pairs; encoding
// goes through bytesOf and, failing that, the best fit.
struct Table {
    bool doubleByte = false;
    std::array<bool, 256> lead{};
    std::array<bool, 256> defined{};      // whether single[] holds a character of the code page
    std::array<char16_t, 256> single{};   // a byte that starts no pair
    // Stays empty for a single-byte code page, which has no lead byte that would lead here.
    std::vector<char16_t> pairs;          // lead * 256 + trail; 0 = no character
    char16_t defaultUnit = u'?';          // an undecodable pair or a lead byte cut off
    // Values up to 0xFF are single bytes and larger ones are pairs. The two cannot be confused,
    // since lead bytes start at 0x80.
    std::vector<std::uint16_t> bytesOf;   // unit → byte, or lead * 256 + trail
    char16_t bestFitEnd = kFirstAccented; // accented letters below this get their base letter
};

// Owns one iconv descriptor. Copying is ruled out because two owners would close it twice. After
// construction valid() must be asked before Decode.
class Iconv {
public:
    // Naming the byte order keeps iconv from putting a byte order mark in front of the output,
    // which would spoil the check for exactly two bytes.
    explicit Iconv(const char* from) : handle_(iconv_open("UTF-16LE", from)) {}
    ~Iconv() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open's failure is this address by its definition.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The one UTF-16 unit that these bytes decode to, or 0.
    char16_t Decode(const char* bytes, std::size_t length) {
        // Returns the descriptor to its initial state, so that a sequence that failed or was cut
        // off before cannot affect this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Length may be 1 or 2; anything longer would overrun this buffer.
        char in[2];
        std::memcpy(in, bytes, length);
        // The room for more than one unit lets a longer result arrive in full and be refused by
        // its size.
        unsigned char out[8];
        char* inPos = in;
        auto* outPos = reinterpret_cast<char*>(out);
        std::size_t inLeft = length;
        std::size_t outLeft = sizeof out;
        // Unused input or an output other than two bytes means that the sequence is not one
        // character of one unit. The 0 returned for it also stands for U+0000, so callers must
        // treat the zero byte themselves.
        if (iconv(handle_, &inPos, &inLeft, &outPos, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0 || sizeof out - outLeft != 2) {
            return 0;
        }
        return static_cast<char16_t>(out[0] | out[1] << 8);
    }

private:
    iconv_t handle_;
};

const char* IconvNameOf(unsigned codePage) {
    for (const auto& entry : kIconvNames) {
        if (entry.codePage == codePage) {
            return entry.name;
        }
    }
    return nullptr;
}

char16_t SpecialByteOf(unsigned codePage, unsigned char byte) {
    for (const auto& entry : kSpecialBytes) {
        if (entry.codePage == codePage && entry.byte == byte) {
            return entry.unit;
        }
    }
    return 0;
}

// Needs lead, doubleByte and defaultUnit to be set already. Lead bytes are skipped and stay
// undefined, as DecodeTable reads them through the pairs.
void FillSingleBytes(Table& table, unsigned codePage, Iconv& decoder) {
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (table.lead[b]) {
            continue;
        }
        const char in = static_cast<char>(byte);
        char16_t unit = b == 0 ? u'\0' : decoder.Decode(&in, 1);
        table.defined[b] = unit != 0 || b == 0;
        // For 20127 this replaces whatever iconv said about the upper half: 0xC1 becomes 0x41,
        // "A".
        if (codePage == kAscii && b >= 0x80) {
            unit = static_cast<char16_t>(b & 0x7F); // the system drops the high bit
            table.defined[b] = true;
        } else if (unit == 0 && b != 0) {
            unit = SpecialByteOf(codePage, byte);
            // In a double-byte code page a byte still unknown gets the default character and stays
            // undefined, so decoding reports a replacement. In a single-byte one it counts as
            // defined: if iconv leaves 0x81 open, it becomes U+0081 without a report.
            table.defined[b] = unit != 0 || !table.doubleByte;
            if (unit == 0) {
                // Windows decodes the bytes its single-byte tables leave open as the same numbers.
                unit = table.doubleByte ? table.defaultUnit : char16_t(b);
            }
        }
        table.single[b] = unit;
    }
}

void FillPairs(Table& table, Iconv& decoder) {
    table.pairs.assign(0x10000, 0);
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        if (!table.lead[lead]) {
            continue;
        }
        // Trail 0 is not asked for, so its entry stays 0 and a lead byte before a zero byte
        // decodes to the default character.
        for (unsigned trail = 1; trail < 0x100; ++trail) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            table.pairs[lead << 8 | trail] = decoder.Decode(in, 2);
        }
    }
}

void FillReverse(Table& table) {
    // The first byte sequence of a character wins, as the system prefers the lower codes.
    table.bytesOf.assign(0x10000, kNoBytes);
    // Single bytes come before pairs, so a character that has both forms is written as one byte.
    // Testing defined keeps a byte that merely decodes to the default character from becoming that
    // character's encoding.
    for (unsigned b = 0; b < 256; ++b) {
        if (table.defined[b] && table.bytesOf[table.single[b]] == kNoBytes) {
            table.bytesOf[table.single[b]] = static_cast<std::uint16_t>(b);
        }
    }
    for (unsigned code = 0; code < table.pairs.size(); ++code) {
        const char16_t unit = table.pairs[code];
        if (unit != 0 && table.bytesOf[unit] == kNoBytes) {
            table.bytesOf[unit] = static_cast<std::uint16_t>(code);
        }
    }
}

// The order matters: the lead bytes and the default character must be known before the single
// bytes are filled, and the reverse table reads both finished decoding tables. Null means that the
// code page is not listed or iconv lacks it.
std::unique_ptr<Table> BuildTable(unsigned codePage) {
    const char* name = IconvNameOf(codePage);
    if (name == nullptr) {
        return nullptr;
    }
    Iconv decoder(name);
    if (!decoder.valid()) {
        return nullptr;
    }
    auto table = std::make_unique<Table>();
    for (unsigned b = 0x80; b < 0x100; ++b) {
        table->lead[b] = IsLeadByteOf(codePage, static_cast<unsigned char>(b));
        table->doubleByte = table->doubleByte || table->lead[b];
    }
    if (codePage == 932) {
        table->defaultUnit = u'\u30FB'; // the katakana middle dot, the system's choice for 932
    }
    // The system's best fit covers the accented letters of Latin-1 in the Japanese, Korean and
    // Traditional Chinese code pages, those of Latin Extended-A too in the single-byte ones, and
    // none in 936.
    if (!table->doubleByte) {
        // This is also the end of kBaseLetters; a higher limit would let BestFitBytes read past
        // it. For 936 the limit stays at the first accented letter, which leaves the range empty.
        table->bestFitEnd = 0x180;
    } else if (codePage != 936) {
        table->bestFitEnd = 0x100;
    }
    FillSingleBytes(*table, codePage, decoder);
    if (table->doubleByte) {
        FillPairs(*table, decoder);
    }
    FillReverse(*table);
    return table;
}

// The lock covers building too, so a table is made once even when threads ask together. The
// pointer stays good after the lock is released, because entries are not removed and the tables
// are not changed again.
const Table* TableOf(unsigned codePage) {
    static std::mutex mutex;
    static std::map<unsigned, std::unique_ptr<Table>> tables;
    const std::lock_guard lock(mutex);
    auto found = tables.find(codePage);
    if (found == tables.end()) {
        // A failed build is stored as null as well, so an unsupported code page is not tried
        // again.
        found = tables.emplace(codePage, BuildTable(codePage)).first;
    }
    return found->second.get();
}

// Counts what a conversion produces and writes it while there is room, as the system's calls do.
template <typename Unit> class Output {
public:
    Output(Unit* out, int room) : out_(out), room_(room) {}

    void Put(Unit unit) { Put(&unit, 1); }

    // Takes the units as a whole or not at all, so a surrogate pair or a multibyte character is
    // not cut at the end of the buffer. With a room of 0 it only counts.
    void Put(const Unit* units, int count) {
        if (room_ > 0) {
            if (count_ + count > room_) {
                overflow_ = true;
                return;
            }
            std::memcpy(out_ + count_, units, sizeof(Unit) * static_cast<std::size_t>(count));
        }
        count_ += count;
    }

    // With room for 3, two pairs count 2 and then fail at 4, and the result is 0 although the
    // first pair is already in the buffer.
    int Result() const { return overflow_ ? 0 : count_; }

private:
    Unit* out_;
    int room_;
    int count_ = 0;
    bool overflow_ = false;
};

// U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits 0x200 give
// DE00.
void PutCodePoint(Output<char16_t>& output, char32_t codePoint) {
    if (codePoint < 0x10000) {
        output.Put(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (codePoint >> 10)),
                              static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF))};
    output.Put(pair, 2);
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Invalid sequences become U+FFFD as the system makes them: each invalid byte alone, a valid but
// unfinished start as one, and a first continuation byte outside the lead byte's range (overlong
// forms, surrogates, beyond U+10FFFF) together with its lead byte.
// Gives whether a replacement was needed.
bool DecodeUtf8(const unsigned char* bytes, int length, Output<char16_t>& output) {
    bool replaced = false;
    int i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            output.Put(lead);
            ++i;
            continue;
        }
        int more = 0;
        char32_t codePoint = 0;
        // These bounds apply to the first continuation byte alone; the later ones may be anything
        // from 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms, and F5 and up would
        // go beyond U+10FFFF. They end in the last branch, like a continuation byte without a
        // lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            codePoint = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            codePoint = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            output.Put(kReplacement);
            replaced = true;
            ++i;
            continue;
        }
        int next = i + 1;
        // E0 80 80 gives two replacements: E0 and the first 80 together make one, then the
        // remaining 80 stands alone and makes another.
        if (next < length && IsContinuation(bytes[next]) && (bytes[next] < low || bytes[next] > high)) {
            output.Put(kReplacement);
            replaced = true;
            i = next + 1;
            continue;
        }
        int taken = 0;
        // E2 82 AC collects 0x02, 0x82 and then 0x20AC, the euro sign. In E2 82 41 the loop stops
        // at 41 with one byte of two taken, which gives a single replacement.
        while (taken < more && next < length && IsContinuation(bytes[next])) {
            codePoint = codePoint << 6 | (bytes[next] & 0x3F);
            ++next;
            ++taken;
        }
        if (taken == more) {
            PutCodePoint(output, codePoint);
        } else {
            output.Put(kReplacement);
            replaced = true;
        }
        // The byte that ended an unfinished sequence has not been consumed and is read next as a
        // start of its own.
        i = next;
    }
    return replaced;
}

void EncodeUtf8(const char16_t* units, int length, Output<char>& output) {
    for (int i = 0; i < length; ++i) {
        char32_t codePoint = units[i];
        // D83D followed by DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. The length is tested
        // before the next unit is read, so a high surrogate at the end falls to the branch for
        // unpaired ones.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            codePoint = kReplacement;
        }
        char bytes[4];
        int count = 0;
        if (codePoint < 0x80) {
            bytes[count++] = static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            bytes[count++] = static_cast<char>(0xC0 | codePoint >> 6);
            bytes[count++] = static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            bytes[count++] = static_cast<char>(0xE0 | codePoint >> 12);
            bytes[count++] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            bytes[count++] = static_cast<char>(0xF0 | codePoint >> 18);
            bytes[count++] = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        output.Put(bytes, count);
    }
}

// Gives whether the default character was needed.
bool DecodeTable(const Table& table, const unsigned char* bytes, int length, Output<char16_t>& output) {
    bool replaced = false;
    // In 949 the bytes 41 B0 A1 give "A" from single and U+AC00 from the pair B0A1.
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = bytes[i];
        if (!table.lead[byte]) {
            output.Put(table.single[byte]);
            replaced = replaced || !table.defined[byte];
        } else if (i + 1 == length) {
            // The text ends inside a pair, so the lone lead byte becomes one default character.
            output.Put(table.defaultUnit);
            replaced = true;
        } else {
            // A lead byte always takes the next byte with it, even when the pair means nothing.
            const char16_t unit = table.pairs[static_cast<unsigned>(byte) << 8 | bytes[++i]];
            output.Put(unit != 0 ? unit : table.defaultUnit);
            replaced = replaced || unit == 0;
        }
    }
    return replaced;
}

// Called for characters without an encoding of their own. U+FF21 less 0xFEE0 is 0x41, so a
// fullwidth A is written as "A". The result may still be kNoBytes, which leads to the question
// mark.
std::uint16_t BestFitBytes(const Table& table, char16_t unit) {
    if (unit >= 0xFF01 && unit <= 0xFF5E) {
        return table.bytesOf[unit - 0xFEE0]; // fullwidth forms of ASCII
    }
    // The upper limit must be tested before kBaseLetters is indexed.
    if (unit >= kFirstAccented && unit < table.bestFitEnd && kBaseLetters[unit - kFirstAccented] != '.') {
        return table.bytesOf[static_cast<unsigned char>(kBaseLetters[unit - kFirstAccented])];
    }
    return kNoBytes;
}

// The flags are only ever raised here, so the caller must start them at false. A best fit raises
// inexact alone; a question mark raises both.
void EncodeTable(const Table& table, const char16_t* units, int length, Output<char>& output,
                 bool& usedDefault, bool& inexact) {
    for (int i = 0; i < length; ++i) {
        std::uint16_t code = table.bytesOf[units[i]];
        if (code == kNoBytes) {
            code = BestFitBytes(table, units[i]);
            inexact = true;
        }
        if (code == kNoBytes) {
            code = '?';
            usedDefault = true;
        }
        // U+AC00 in 949 has the code 0xB0A1 and is written as B0 followed by A1.
        if (code > 0xFF) {
            const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            output.Put(pair, 2);
        } else {
            output.Put(static_cast<char>(code));
        }
    }
}

// Besides checking, this replaces a length of -1 by the real one with the terminator counted, so
// "ab" becomes 3 and the output is terminated too. A null output is accepted when the room is 0.
template <typename Unit> bool ValidArguments(const Unit* input, int& length, const void* out, int room) {
    if (input == nullptr || length == 0 || length < -1 || room < 0 || (room > 0 && out == nullptr)) {
        return false;
    }
    if (length == -1) {
        length = 0;
        while (input[length] != 0) {
            ++length;
        }
        ++length;
    }
    return true;
}

} // namespace

// Asking builds the table when it is not there yet, so a true answer means that the conversions
// will find it.
bool HasCodePage(unsigned codePage) {
    return codePage == kUtf8 || TableOf(codePage) != nullptr;
}

int ToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room, bool strict) {
    if (!ValidArguments(bytes, length, units, room)) {
        return 0;
    }
    Output<char16_t> output(units, room);
    // Bytes from 0x80 must be unsigned to serve as indexes into the tables; a plain char may be
    // negative.
    const auto* input = reinterpret_cast<const unsigned char*>(bytes);
    if (codePage == kUtf8) {
        const bool replaced = DecodeUtf8(input, length, output);
        // A strict call learns of a bad sequence only after the whole input is decoded, so the
        // buffer may hold units although the result is 0.
        return strict && replaced ? 0 : output.Result();
    }
    const Table* table = TableOf(codePage);
    if (table == nullptr) {
        return 0;
    }
    const bool replaced = DecodeTable(*table, input, length, output);
    return strict && replaced ? 0 : output.Result();
}

int FromUtf16(unsigned codePage, const char16_t* units, int length, char* bytes, int room, bool* usedDefault,
              bool* inexact) {
    if (!ValidArguments(units, length, bytes, room)) {
        return 0;
    }
    Output<char> output(bytes, room);
    // This path leaves both flags untouched. The caller in Text refuses a question about them for
    // UTF-8 before it gets here.
    if (codePage == kUtf8) {
        EncodeUtf8(units, length, output);
        return output.Result();
    }
    const Table* table = TableOf(codePage);
    if (table == nullptr) {
        return 0;
    }
    bool used = false;
    bool notItself = false;
    EncodeTable(*table, units, length, output, used, notItself);
    // The flags describe the whole input even when the output ran out of room and the result is 0,
    // since encoding goes on to the end.
    if (usedDefault != nullptr) {
        *usedDefault = used;
    }
    if (inexact != nullptr) {
        *inexact = notItself;
    }
    return output.Result();
}

} // namespace Text::Host
