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
    thread_local LeadBytes table(Text::AnsiCodePage());
    const unsigned codePage = Text::AnsiCodePage();
    if (table.m_codePage != codePage) {
        table = LeadBytes(codePage);
    }
    return table;
}

} // namespace CharScan
