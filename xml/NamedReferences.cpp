/*
 * Turns the name of a character entity into its code point by binary search in two constant
 * tables. Lookup picks the tables: a name written in small letters is tried in SmallLetterForms
 * first and then in Table, any other spelling in Table alone. Both tables hold folded names, so
 * the caller has to fold the name and remember how it was written, as the folded name no longer
 * tells. Nothing is changed at run time, and 0 stands for "not found" throughout.
 */
#include "NamedReferences.h"

#include <algorithm>
#include <iterator>

namespace NamedReferences {

namespace {

// One row of either table. The name views a string literal, so it stays valid for the whole run
// and a row owns nothing.
struct Entry {
    std::string_view name;
    // Never 0 in a row, because Find and Lookup read 0 as a missing name.
    std::uint32_t codePoint;
};

// The character entity names of HTML 4.01 and apos, folded, sorted by their bytes.
constexpr Entry Table[] = {
    {"aacute", 193},   {"acirc", 194},   {"acute", 180},    {"aelig", 198},   {"agrave", 192},
    {"alefsym", 8501}, {"alpha", 913},   {"amp", 38},       {"and", 8743},    {"ang", 8736},
    {"apos", 39},      {"aring", 197},   {"asymp", 8776},   {"atilde", 195},  {"auml", 196},
    {"bdquo", 8222},   {"beta", 914},    {"brvbar", 166},   {"bull", 8226},   {"cap", 8745},
    {"ccedil", 199},   {"cedil", 184},   {"cent", 162},     {"chi", 935},     {"circ", 710},
    {"clubs", 9827},   {"cong", 8773},   {"copy", 169},     {"crarr", 8629},  {"cup", 8746},
    {"curren", 164},   {"dagger", 8225}, {"darr", 8659},    {"deg", 176},     {"delta", 916},
    {"diams", 9830},   {"divide", 247},  {"eacute", 201},   {"ecirc", 202},   {"egrave", 200},
    {"empty", 8709},   {"emsp", 8195},   {"ensp", 8194},    {"epsilon", 917}, {"equiv", 8801},
    {"eta", 919},      {"eth", 208},     {"euml", 203},     {"euro", 8364},   {"exist", 8707},
    {"fnof", 402},     {"forall", 8704}, {"frac12", 189},   {"frac14", 188},  {"frac34", 190},
    {"frasl", 8260},   {"gamma", 915},   {"ge", 8805},      {"gt", 62},       {"harr", 8660},
    {"hearts", 9829},  {"hellip", 8230}, {"iacute", 205},   {"icirc", 206},   {"iexcl", 161},
    {"igrave", 204},   {"image", 8465},  {"infin", 8734},   {"int", 8747},    {"iota", 921},
    {"iquest", 191},   {"isin", 8712},   {"iuml", 207},     {"kappa", 922},   {"lambda", 923},
    {"lang", 9001},    {"laquo", 171},   {"larr", 8656},    {"lceil", 8968},  {"ldquo", 8220},
    {"le", 8804},      {"lfloor", 8970}, {"lowast", 8727},  {"loz", 9674},    {"lrm", 8206},
    {"lsaquo", 8249},  {"lsquo", 8216},  {"lt", 60},        {"macr", 175},    {"mdash", 8212},
    {"micro", 181},    {"middot", 183},  {"minus", 8722},   {"mu", 924},      {"nabla", 8711},
    {"nbsp", 160},     {"ndash", 8211},  {"ne", 8800},      {"ni", 8715},     {"not", 172},
    {"notin", 8713},   {"nsub", 8836},   {"ntilde", 209},   {"nu", 925},      {"oacute", 211},
    {"ocirc", 212},    {"oelig", 338},   {"ograve", 210},   {"oline", 8254},  {"omega", 937},
    {"omicron", 927},  {"oplus", 8853},  {"or", 8744},      {"ordf", 170},    {"ordm", 186},
    {"oslash", 216},   {"otilde", 213},  {"otimes", 8855},  {"ouml", 214},    {"para", 182},
    {"part", 8706},    {"permil", 8240}, {"perp", 8869},    {"phi", 934},     {"pi", 928},
    {"piv", 982},      {"plusmn", 177},  {"pound", 163},    {"prime", 8243},  {"prod", 8719},
    {"prop", 8733},    {"psi", 936},     {"quot", 34},      {"radic", 8730},  {"rang", 9002},
    {"raquo", 187},    {"rarr", 8658},   {"rceil", 8969},   {"rdquo", 8221},  {"real", 8476},
    {"reg", 174},      {"rfloor", 8971}, {"rho", 929},      {"rlm", 8207},    {"rsaquo", 8250},
    {"rsquo", 8217},   {"sbquo", 8218},  {"scaron", 352},   {"sdot", 8901},   {"sect", 167},
    {"shy", 173},      {"sigma", 931},   {"sigmaf", 962},   {"sim", 8764},    {"spades", 9824},
    {"sub", 8834},     {"sube", 8838},   {"sum", 8721},     {"sup", 8835},    {"sup1", 185},
    {"sup2", 178},     {"sup3", 179},    {"supe", 8839},    {"szlig", 223},   {"tau", 932},
    {"there4", 8756},  {"theta", 920},   {"thetasym", 977}, {"thinsp", 8201}, {"thorn", 222},
    {"tilde", 732},    {"times", 215},   {"trade", 8482},   {"uacute", 218},  {"uarr", 8657},
    {"ucirc", 219},    {"ugrave", 217},  {"uml", 168},      {"upsih", 978},   {"upsilon", 933},
    {"uuml", 220},     {"weierp", 8472}, {"xi", 926},       {"yacute", 221},  {"yen", 165},
    {"yuml", 376},     {"zeta", 918},    {"zwj", 8205},     {"zwnj", 8204},
};

// The names of the table that HTML also has with a capital letter, for another character: here the
// small letter's, there (in Table) the capital's.
constexpr Entry SmallLetterForms[] = {
    {"aacute", 225}, {"acirc", 226},  {"aelig", 230},  {"agrave", 224},  {"alpha", 945},   {"aring", 229},
    {"atilde", 227}, {"auml", 228},   {"beta", 946},   {"ccedil", 231},  {"chi", 967},     {"dagger", 8224},
    {"darr", 8595},  {"delta", 948},  {"eacute", 233}, {"ecirc", 234},   {"egrave", 232},  {"epsilon", 949},
    {"eta", 951},    {"eth", 240},    {"euml", 235},   {"gamma", 947},   {"harr", 8596},   {"iacute", 237},
    {"icirc", 238},  {"igrave", 236}, {"iota", 953},   {"iuml", 239},    {"kappa", 954},   {"lambda", 955},
    {"larr", 8592},  {"mu", 956},     {"ntilde", 241}, {"nu", 957},      {"oacute", 243},  {"ocirc", 244},
    {"oelig", 339},  {"ograve", 242}, {"omega", 969},  {"omicron", 959}, {"oslash", 248},  {"otilde", 245},
    {"ouml", 246},   {"phi", 966},    {"pi", 960},     {"prime", 8242},  {"psi", 968},     {"rarr", 8594},
    {"rho", 961},    {"scaron", 353}, {"sigma", 963},  {"tau", 964},     {"theta", 952},   {"thorn", 254},
    {"uacute", 250}, {"uarr", 8593},  {"ucirc", 251},  {"ugrave", 249},  {"upsilon", 965}, {"uuml", 252},
    {"xi", 958},     {"yacute", 253}, {"yuml", 255},   {"zeta", 950},
};

// Takes the array by reference so that its length N is deduced, which lets both tables share this
// search despite their different sizes. The rows must be in ascending order of name: a new row in
// the wrong place can make itself or its neighbours impossible to find, without any error.
template <std::size_t N> std::uint32_t Find(const Entry (&table)[N], std::string_view name) {
    // Finds the first row whose name is not less than the key. Names compare byte by byte, digits
    // come before letters and a prefix before the longer name, hence the order sup, sup1, sup2,
    // sup3, supe.
    const auto found =
        std::lower_bound(std::begin(table), std::end(table), name,
                         [](const Entry& entry, std::string_view key) { return entry.name < key; });
    // The search yields a place, not a match, so the name is compared again: "sup4" lands on
    // "supe" and gives 0. A key after the last row, such as "zz", lands on the end, which must be
    // tested before the row is read. An empty name lands on the first row and gives 0 too.
    return found != std::end(table) && found->name == name ? found->codePoint : 0;
}

} // namespace

// The name must already be folded: "Eacute" passed as it stands would match no row, since every
// row is in lower case.
std::uint32_t Lookup(std::string_view foldedName, bool writtenInSmallLetters) {
    if (writtenInSmallLetters) {
        // Both tables hold these names, so the order matters: "eacute" in small letters gives 233
        // here, while searching Table first would give 201. The same choice separates "dagger"
        // (8224) from "Dagger" (8225).
        if (const std::uint32_t small = Find(SmallLetterForms, foldedName); small != 0) {
            return small;
        }
    }
    // Also reached by small-letter names that have no second form: "amp" is absent from
    // SmallLetterForms and gets its 38 here. For other spellings this is the only search, so
    // "AMP", folded to "amp", gives 38 as well.
    return Find(Table, foldedName);
}

} // namespace NamedReferences
