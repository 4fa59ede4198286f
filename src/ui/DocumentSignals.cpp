/*
 * Ties the observer registration to the object's lifetime: added on construction, removed on
 * destruction.
 */
#include "ui/DocumentSignals.h"

namespace rvnp4::ui {

DocumentSignals::DocumentSignals(ConfigDocument& document, QObject* parent) : QObject(parent), m_document(document)
{
    m_document.addObserver(this);
}

DocumentSignals::~DocumentSignals() { m_document.removeObserver(this); }

}  // namespace rvnp4::ui
