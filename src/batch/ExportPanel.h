// What the export shows on the progress panel: four rows of a step box and a text
// ("Making a backup copy of your batch", "Copying the batch to the export folder.", the
// verification, "Refreshing batch data files"), ticked as the stages complete, and a bar for
// record moves. The export talks to this interface so it runs without a window in tests
// and tools; ExportPanelForm puts it on the program's TQVWMsgForm.
#pragma once

#include <QString>
#include <array>

namespace qvw {

class ExportPanel {
public:
    virtual ~ExportPanel() = default;
    // Shows the panel with its export look: step boxes unticked, Cancel hidden.
    virtual void showForExport() = 0;
    virtual void hide() = 0;
    // Row 1..4's text; row 2 changes for a cutoff's first pass and for an append.
    virtual void setStepText(int row, const QString& text) = 0;
    // Ticks row 1..4's step box.
    virtual void checkStep(int row) = 0;
    // Shows the bar for `total` records, at 0; stepProgress moves it on by one record.
    virtual void startProgress(int total) = 0;
    virtual void stepProgress() = 0;
    // The export's end: row 2 "Copying the batch to the export folder", step boxes hidden,
    // Cancel shown, bar hidden, and the panel hidden.
    virtual void resetAndHide() = 0;
};

// A panel without a window that remembers what it was told (tools, tests).
class RecordingExportPanel final : public ExportPanel {
public:
    void showForExport() override
    {
        visible = true;
        checked = {};
    }
    void hide() override { visible = false; }
    void setStepText(int row, const QString& text) override
    {
        if (row >= 1 && row <= 4)
            texts[row - 1] = text;
    }
    void checkStep(int row) override
    {
        if (row >= 1 && row <= 4)
            checked[row - 1] = true;
    }
    void startProgress(int total) override
    {
        progressTotal = total;
        progress = 0;
    }
    void stepProgress() override { ++progress; }
    void resetAndHide() override
    {
        texts[1] = QStringLiteral("Copying the batch to the export folder");
        visible = false;
        progressTotal = 0;
        ++resets;
    }

    bool visible = false;
    std::array<QString, 4> texts;
    std::array<bool, 4> checked{};
    int progressTotal = 0;
    int progress = 0;
    int resets = 0;
};

} // namespace qvw
