#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

#include "testrun/DMLeftRun.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TDMEnvironment;
class TDMMain;

// The main window's client area: one row per axis selected for use, with its
// state and model name as the last axes check left them, so the engineer sees
// what is connected without opening the check window. Reads the settings
// module and the main tables only; sends nothing. Test runs left behind on an
// axis (the main window finds them) show in its row and in a line above the
// grid, with a button that asks the main window to end them.
class TFMLineView : public QWidget
{
    Q_OBJECT
public:
    TFMLineView(TDMEnvironment &environment, TDMMain &mainTables, QWidget *parent = nullptr);

    // Rebuilds the rows from the settings module.
    void Refresh(bool online);
    // The runs left behind that the next Refresh shows.
    void SetLeftRuns(const QList<TDMLeftRun::TState> &runs) { leftRuns = runs; }
    // What the last axes check found of models the database lacks (per axis,
    // index 0 for #1, 0 for none): such an axis is not in use, yet it is
    // there, and its row says so with the code.
    void SetUnknownCodes(const std::array<int32_t, 15> &codes) { unknownCodes = codes; }

    QTableWidget *grdLine;
    QLabel *lblLine;
    QLabel *lblLeft;
    QPushButton *btnEndLeft;

signals:
    // "試運転を終了(&E)" was pressed.
    void endLeftRuns();

private:
    QString ModelName(int code) const;

    TDMEnvironment &env;
    TDMMain &dmMain;
    QList<TDMLeftRun::TState> leftRuns;
    std::array<int32_t, 15> unknownCodes{};
};
