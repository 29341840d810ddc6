/*
 * Keeps a list of type and bytes pairs, searched from the front by exact type name, with at most
 * one pair per type.
 */
#include "UI/PasteboardItem.h"

#include <algorithm>

namespace pm {

void PasteboardItem::setData(const QString& type, const QByteArray& data)
{
    // Setting text/html, text/plain and text/html again leaves two forms, HTML still first with
    // its newer bytes.
    const auto form = std::find_if(m_forms.begin(), m_forms.end(), [&type](const Form& f) { return f.type == type; });
    if (form == m_forms.end())
        m_forms.append({type, data});
    else
        form->data = data;
}

QStringList PasteboardItem::types() const
{
    QStringList types;
    types.reserve(m_forms.size());
    for (const Form& form : m_forms)
        types.append(form.type);
    return types;
}

QByteArray PasteboardItem::data(const QString& type) const
{
    const auto form = std::find_if(m_forms.cbegin(), m_forms.cend(), [&type](const Form& f) { return f.type == type; });
    return form == m_forms.cend() ? QByteArray() : form->data;
}

} // namespace pm
