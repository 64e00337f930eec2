#include "toolkit/controls/label.h"

#include "toolkit/core/paint_manager.h"

namespace quillon {

CLabelUI::CLabelUI() = default;

void CLabelUI::SetText(std::u16string_view text) {
    // Has to be tested before the base call, which makes the two equal; an unchanged text skips
    // the parsing.
    if (m_text == text) return;
    CControlUI::SetText(text);
    RebuildShownText();
}

void CLabelUI::SetTextColor(std::uint32_t argb) {
    m_textColor = argb;
    Invalidate();
}

void CLabelUI::RebuildShownText() {
    if (m_showHtml) {
        m_markup = ParseMarkup(m_text);
        m_shownText.clear();
        return;
    }
    m_markup.clear();
    m_shownText.clear();
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] != u'\r') {
            m_shownText.push_back(m_text[i]);
        } else if (i + 1 >= m_text.size() || m_text[i + 1] != u'\n') {
            m_shownText.push_back(u'\n');
        }
    }
}

std::uint32_t CLabelUI::CurrentTextColor() const {
    // A disabled colour of 0 means none was set, and the normal colour is used.
    if (!IsEnabled() && m_disabledTextColor != 0) return m_disabledTextColor;
    return m_textColor;
}

void CLabelUI::PaintText(UiCanvas& canvas) {
    if (!m_manager) return;
    const UiRect box = m_rcItem.Deflated(m_textPadding);
    if (m_showHtml) {
        DrawMarkup(canvas, box, m_markup, *m_manager, m_font, CurrentTextColor(), m_textStyle);
    } else {
        canvas.DrawText(box, m_shownText, m_manager->GetFont(m_font), CurrentTextColor(), m_textStyle);
    }
}

void CLabelUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"textcolor") {
        SetTextColor(ParseColor(value));
    } else if (name == u"disabledtextcolor") {
        m_disabledTextColor = ParseColor(value);
    } else if (name == u"font") {
        m_font = ParseInt(value);
    } else if (name == u"align") {
        // Left alignment has no bit of its own, so clearing both gives left for "left" and for any
        // unknown value. The same goes for top in valign.
        m_textStyle &= ~(DT_CENTER | DT_RIGHT);
        if (value == u"center") m_textStyle |= DT_CENTER;
        if (value == u"right") m_textStyle |= DT_RIGHT;
    } else if (name == u"valign") {
        m_textStyle &= ~(DT_VCENTER | DT_BOTTOM);
        if (value == u"center" || value == u"vcenter") m_textStyle |= DT_VCENTER;
        if (value == u"bottom") m_textStyle |= DT_BOTTOM;
    } else if (name == u"endellipsis") {
        m_textStyle = ParseBool(value) ? (m_textStyle | DT_END_ELLIPSIS) : (m_textStyle & ~DT_END_ELLIPSIS);
    } else if (name == u"pathellipsis") {
        m_textStyle = ParseBool(value) ? (m_textStyle | DT_PATH_ELLIPSIS) : (m_textStyle & ~DT_PATH_ELLIPSIS);
    } else if (name == u"wordbreak" || name == u"multiline") {
        // Wrapping and single line exclude each other, so each setting clears the other's bit.
        m_textStyle = ParseBool(value) ? ((m_textStyle | DT_WORDBREAK) & ~DT_SINGLELINE)
                                       : ((m_textStyle & ~DT_WORDBREAK) | DT_SINGLELINE);
    } else if (name == u"textpadding") {
        m_textPadding = ParseRect(value);
    } else if (name == u"showhtml") {
        m_showHtml = ParseBool(value);
        // The text may have been set before this attribute, so it is prepared again in the new
        // form.
        RebuildShownText();
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

CTextUI::CTextUI() { m_textStyle = DT_WORDBREAK; }

CEditUI::CEditUI() {
    m_textPadding = {4, 3, 4, 3};
    // Set directly, without building the brush; that happens when SetPos first changes the
    // rectangle.
    m_bkColor = 0xFFFFFFFF;
    m_textStyle = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
}

void CEditUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"readonly") {
        m_readOnly = ParseBool(value);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
