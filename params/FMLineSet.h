#pragma once

#include "app/AppContext.h"
#include "app/FMProgressView.h"
#include "params/DMLineSet.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TRPLineSet;

// "回線一括管理": backup, verification, restore and report of every axis of
// the line through one line set (a folder of parameter files and its
// manifest). One row per axis shows its state, model, the set's file and
// the last result; each series runs under one progress window whose "中止"
// stops after the axis in hand.
class TFMLineSet : public QDialog
{
    Q_OBJECT
public:
    enum TColumn { colAxis, colState, colModel, colFile, colResult, ColumnCount };

    explicit TFMLineSet(TAppContext &context, QWidget *owner = nullptr);
    ~TFMLineSet() override;

    static void Execute(TAppContext &context, QWidget *owner);

    QString Folder() const;
    void SetFolder(const QString &folder);

    // The folder dialog; tests put their own answer here. Empty: cancelled.
    std::function<QString(const QString &current)> AskFolder;
    // Shows the report; the preview by default.
    std::function<void(TRPLineSet &)> ShowReport;

    QLineEdit *edtFolder;
    QPushButton *btnBrowse;
    QTableWidget *grdAxes;
    QLabel *lblSummary;
    QPushButton *btnBackup;
    QPushButton *btnVerify;
    QPushButton *btnRestore;
    QPushButton *btnReport;
    QPushButton *btnClose;

    TDMLineSet &Module() { return dm; }
    TFMProgressView &Progress() { return progress; }

public slots:
    void Browse();
    void BackupLine();
    void VerifyLine();
    void RestoreLine();
    void PrintReport();

private:
    // The rows from the settings (axes in use) and the set's manifest.
    void ShowRows();
    // The rows and the summary after a series.
    void ShowResults();
    void UpdateButtons();
    // One series with the buttons off, then the results.
    void RunSeries(QPushButton *button, const std::function<void()> &series);
    bool Busy() const { return busy; }

    TAppContext &ctx;
    TDMLineSet dm;
    TFMProgressView progress;
    bool busy = false;
};
