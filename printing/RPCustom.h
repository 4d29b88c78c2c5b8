#pragma once

#include "ZnLibs/ZnPrinter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <memory>

class QWidget;

// The base of every printed report. A report derives from it, passes its
// report key and title to the constructor and draws its pages in
// BuildPages; the base does the rest:
//
//   class TRPAlarm : public TRPCustom {
//   public:
//       explicit TRPAlarm(QWidget *owner)
//           : TRPCustom(QStringLiteral("AlarmHistory"), tr("アラーム履歴"), owner) {}
//       ... setters for the report's data ...
//   protected:
//       void BuildPages(TZnPrinter &p) override;   // page 1 is open already
//   };
//
//   if (!TRPCustom::PrinterInstalled()) return;
//   TRPAlarm report(this);        // loads the report's printer settings
//   report.SetRows(...);
//   report.Preview();             // or Print(), PrinterSetup()
//   // leaving the scope saves the settings when the user changed them
//
// The printer settings of each report (printer, paper, orientation, offsets)
// are kept per report key in the user's settings store (TZnPrintSettings).
class TRPCustom
{
    Q_DECLARE_TR_FUNCTIONS(TRPCustom)
public:
    // Loads the report's printer settings (hourglass cursor meanwhile).
    TRPCustom(const QString &reportKey, const QString &title, QWidget *owner = nullptr);
    // Saves the printer settings when they changed.
    virtual ~TRPCustom();
    TRPCustom(const TRPCustom &) = delete;
    TRPCustom &operator=(const TRPCustom &) = delete;

    // "\Software\Kestrova\Halvex\0.1.0.0\Report", the same for all reports.
    static QString RegistryBase();
    QString ReportKey() const { return reportKey; }
    QString Title() const { return title; }

    // Prepares the pages and shows the preview window modally.
    virtual void Preview();
    // Prepares the pages and prints them all (without a printer installed,
    // offers a PDF file instead). True when the pages went out.
    virtual bool Print();
    // Prepares the pages and prints one (1-based).
    bool PrintPage(int page);
    // Runs the printer set-up through a preview window that is not shown.
    virtual bool PrinterSetup();
    // Runs the print offset dialog.
    virtual bool PrintOffsets();
    // Prepares the pages and writes them as a PDF file.
    bool SavePdf(const QString &path, QString *error = nullptr);

    // True when the system has a printer, and always for a preview. Without
    // a printer, printing warns "印刷する前に、プリンタをインストールする
    // 必要があります。" and says that OK saves a PDF instead: true when the
    // user wants it (printing then asks for the PDF's name), false
    // otherwise. Every print and preview action calls it first.
    enum TUse { ForPrint, ForPreview };
    static bool PrinterInstalled(TUse use = ForPrint);

    // The date printed; the time of building the pages when not set.
    void SetPrintDate(const QDateTime &when) { printDate = when; }
    // The language of the dates and labels the page head writes itself.
    void SetJapanese(bool value) { japanese = value; }
    bool Japanese() const { return japanese; }

    // A date as the reports print it: "yyyy/mm/dd hh:nn", in English
    // "Jan./05/2026 hh:nn" ("Jan." .. "Dec."). With a label, "印刷日時 : " or
    // "ファイル日時 : " (English "Print Date : ", "File Date : ") goes before
    // it; an unknown (invalid) date leaves the label alone.
    enum TDateLabel { dlNone, dlPrint, dlFile };
    static QString DateText(const QDateTime &when, bool japanese, TDateLabel label = dlNone);

    // Builds the pages anew (what preview and print do first).
    void Prepare();
    TZnPrinter &Printer() { return *printer; }
    QWidget *Owner() const { return owner; }

protected:
    // Draws every page through the page store: page 1 is open when it is
    // called; NewPage() starts each further page.
    virtual void BuildPages(TZnPrinter &printer) = 0;

    // Where the parts of the page head go, in page units (0.1 mm). Each box
    // is at least one line of its font high.
    struct THeadLayout
    {
        QRect title;
        TZnPrinter::THAlign titleAlign = TZnPrinter::haCentre;
        double titlePoints = 16;
        bool titleBold = false;
        QRect date;
        QRect page;
        TZnPrinter::THAlign dateAlign = TZnPrinter::haLeft; // of date and page
        double points = 8;
    };
    // The head every report page starts with: the title (the report's, or
    // text), underlined, the print date and "ページ : n", in the gothic.
    // Leaves the gothic at layout.points set; returns the y below the head.
    int DrawPageHead(TZnPrinter &printer, const THeadLayout &layout, int page, const QString &text = QString());

    // What the head says of the amplifier: the two model texts and, for a
    // file, its name and date.
    struct THeadModels
    {
        QString motorModel;
        QString ampModel;
        bool file = false;
        QString fileName; // printed without its folder
        QDateTime fileDate;
    };
    // Boxes of the model and file fields; a null box leaves its field out.
    struct THeadBoxes
    {
        QRect motorModel, ampModel, fileName, fileDate;
    };
    // "モータ型番 : ", "アンプ型番 : " and, for a file, "ファイル名 : " and
    // the file date, left-aligned and centred in their boxes in the current
    // font.
    void DrawHeadModels(TZnPrinter &printer, const THeadModels &models, const THeadBoxes &boxes);

    // The head of the one-page pictures (trace, frequency response) across
    // the printable area: the title at the left, bold; the print date and
    // the page number at the right; below them the models and the file.
    // Returns the y below it.
    int DrawPictureHead(TZnPrinter &printer, const THeadModels &models, int page = 1);

    // "ＭＳ ゴシック" or the nearest gothic the system has.
    static void GothicFont(TZnPrinter &printer);

private:
    QString reportKey;
    QString title;
    QWidget *owner;
    std::unique_ptr<TZnPrinter> printer;
    bool japanese = true;
    QDateTime printDate;
    QDateTime built; // the print date of the pages being built
};
