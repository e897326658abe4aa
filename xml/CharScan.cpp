#include "CharScan.h"

#include "CodePage.h"

namespace CharScan {

LeadBytes::LeadBytes(unsigned codePage) : m_codePage(codePage) {
    for (unsigned c = 0; c < 256; ++c) {
        m_lead[c] = Text::IsLeadByteOf(codePage, static_cast<unsigned char>(c));
        if (m_lead[c] && !m_any) {
            m_any = true;
            m_lowest = static_cast<unsigned char>(c);
        }
    }
}

const LeadBytes& LeadBytes::OfAnsiCodePage() {
    const unsigned codePage = Text::AnsiCodePage();
    // The code page in force at the first call, which on Windows holds for the whole run: one table
    // for every thread, found without a thread-local look-up, which this toolchain makes a call.
    // The engine asks for it at every step of a record.
    static const LeadBytes first(codePage);
    if (first.m_codePage == codePage) {
        return first;
    }
    // A code page changed while the process runs (the host build's own setting).
    thread_local LeadBytes table(codePage);
    if (table.m_codePage != codePage) {
        table = LeadBytes(codePage);
    }
    return table;
}

} // namespace CharScan
