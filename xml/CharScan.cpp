#include "CharScan.h"

#include "CodePage.h"

namespace CharScan {

LeadBytes::LeadBytes() {
    for (unsigned c = 0; c < 256; ++c) {
        m_lead[c] = Text::IsLeadByte(static_cast<unsigned char>(c));
        if (m_lead[c] && !m_any) {
            m_any = true;
            m_lowest = static_cast<unsigned char>(c);
        }
    }
}

} // namespace CharScan
