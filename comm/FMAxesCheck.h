#pragma once

#include "ZnLibs/HexText.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QPushButton;
class QTableWidget;
class TDMEnvironment;
class TDMMain;
class TTranAmp;

// "通信状態の確認": identifies each selected axis with H0 and looks its code
// up in the AMPLIFIER table. Shows no message boxes: each axis's outcome is
// its state text. Closing it lets the main window choose the first axis in
// use (which takes the line offline when there is none).
class TFMAxesCheck : public QDialog
{
    Q_OBJECT
public:
    TFMAxesCheck(QWidget *owner, TDMEnvironment &environment, TTranAmp *engine, TDMMain &mainTables,
                 std::function<int()> firstAxisInUse);

    // The state texts.
    static QString Connected() { return tr("Connected"); }
    // An amplifier that answers with a model code the database lacks: the
    // state names the model as unknown and the code it answered.
    static QString NotCorresponding(int32_t code)
    {
        return tr("Not corresponding") + QStringLiteral(" (") + tr("機種不明 コード %1").arg(CodeText(code)) +
               QStringLiteral(")");
    }
    // A model code as the line view shows it: six hexadecimal digits.
    static QString CodeText(int32_t code)
    {
        return HexText::Of(uint32_t(code) & 0xFFFFFFu, 6);
    }
    static QString Error() { return tr("Error"); }
    static QString Overlap() { return tr("Overlap"); }
    static QString NotConnected() { return tr("Not connected"); }

    // The state cell of an axis (1 to 15).
    QString State(int axis) const;
    // Rows handled in the current (or last) check pass.
    int RowsHandled() const { return rowCounter; }
    // Per axis (index 0 for #1) the code answered by a model the database
    // lacks in the last pass, 0 for any other state.
    const std::array<int32_t, 15> &UnknownCodes() const { return unknownCodes; }
    bool Checking() const { return checking; }

    // One pass over the fifteen axes ("確認(&C)").
    void Check();
    // Runs after every pass that was not stopped (the main window looks for
    // test runs left behind on the axes found).
    std::function<void()> afterCheck;

    QTableWidget *grdState;
    std::array<QCheckBox *, 15> cboxAxis{};
    QPushButton *btnCheck;
    QPushButton *btnClose;

public slots:
    void done(int result) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateCheckButton();
    void PaintRows();

    TDMEnvironment &env;
    TTranAmp *amp;
    TDMMain &dmMain;
    std::function<int()> firstAxis;
    int rowCounter = 0;
    std::array<int32_t, 15> unknownCodes{};
    bool checking = false;
    bool stopRequested = false;
};
