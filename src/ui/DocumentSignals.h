/*
 * Each private override receives one ConfigObserver callback and emits the matching signal with
 * the same arguments, so receivers attach with ordinary Qt connections.
 */
#pragma once
// The document's observer interface as Qt signals: the main window and its pages connect to what
// they show. It registers itself with the document for its lifetime.

#include "link/ConfigDocument.h"

#include <QObject>
#include <QString>

namespace rvnp4::ui {

// Private inheritance hides the callbacks: only code that sees the ConfigObserver base, such as
// the document it registers with, can call them.
class DocumentSignals final : public QObject, private ConfigObserver {
    Q_OBJECT
public:
    explicit DocumentSignals(ConfigDocument& document, QObject* parent = nullptr);
    ~DocumentSignals() override;
    DocumentSignals(const DocumentSignals&) = delete;
    // Copying is deleted so each registration is paired with exactly one removal.
    DocumentSignals& operator=(const DocumentSignals&) = delete;

signals:
    void channelRangeChanged(int first, int last);
    void addrBookRangeChanged(int first, int last);
    void fieldValueChanged(const QString& name);
    void bandWindowChanged();
    void programmingTimeUpdated();
    void adjustmentUpdated();
    void dealerDataUpdated();
    void reset(rvnp4::ResetReason reason);
    void modifiedStateChanged(bool modified);
    void undoHistoryChanged();

private:
    void channelsChanged(int first, int last) override { emit channelRangeChanged(first, last); }
    void addrBookChanged(int first, int last) override { emit addrBookRangeChanged(first, last); }
    void fieldChanged(std::string_view name) override
    {
        // The view is converted with its explicit length, as a string_view need not end in a null
        // character.
        emit fieldValueChanged(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    void bandChanged() override { emit bandWindowChanged(); }
    void programmingTimeChanged() override { emit programmingTimeUpdated(); }
    void adjustmentChanged() override { emit adjustmentUpdated(); }
    void dealerDataChanged() override { emit dealerDataUpdated(); }
    void documentReset(ResetReason why) override { emit reset(why); }
    void modifiedChanged(bool modified) override { emit modifiedStateChanged(modified); }
    void historyChanged() override { emit undoHistoryChanged(); }

    // Held by reference: the document must outlive this object, whose destructor unregisters from
    // it.
    ConfigDocument& m_document;
};

}  // namespace rvnp4::ui
