// The sheets drawn with QPdfWriter: one A4 page a sheet, the title above, the lines as a monospaced table.
#include "qt_sheet_pdf.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <memory>

#include "sheet_pdf.h"

namespace {

constexpr double MARGIN_MM = 15;
constexpr double TITLE_POINTS = 18;
constexpr double LARGEST_TEXT_POINTS = 11;   // a sheet with few lines is not blown up
constexpr double POINTS_PER_INCH = 72;
const QColor ROW_BAND(0xEE, 0xEE, 0xEE);     // behind every other row of the table
const QColor RULE(0x80, 0x80, 0x80);

// The application of a program that has none; made at its first PDF.
std::unique_ptr<QGuiApplication> ownApplication;
SheetPdfDrawer drawerBefore = nullptr;
QtMessageHandler handlerBefore = nullptr;

// Qt's own notes on a program it does not show (no XDG_RUNTIME_DIR, fonts
// looked for) are no message for the musician: only its critical ones pass.
void QuietNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && handlerBefore != nullptr)
        handlerBefore(type, context, message);
}

bool HaveGuiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    static int argc = 3;
    static char name[] = "wexo", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    handlerBefore = qInstallMessageHandler(QuietNotes);
    ownApplication = std::make_unique<QGuiApplication>(argc, argv);
    return true;
}

// The sheet's bytes as the page shows them: one byte a character.
QStringList LinesOf(const std::string& text)
{
    QStringList lines = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).split('\n');
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

QFont Monospaced()
{
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// The size (in the writer's pixels) at which the lines fill the width or the height given, whichever comes first.
double FittingPixelSize(QFont font, const QStringList& lines, QPaintDevice* device, double width, double height)
{
    constexpr double PROBE = 100;
    font.setPixelSize(static_cast<int>(PROBE));
    const QFontMetricsF metrics(font, device);
    qsizetype longest = 1;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    const double byWidth = PROBE * width / (metrics.horizontalAdvance(QString(longest, 'M')));
    const double byHeight = PROBE * height / (metrics.lineSpacing() * std::max<qsizetype>(lines.size(), 1));
    return std::min(byWidth, byHeight);
}

bool IsHeading(const QString& line) { return line.startsWith('['); }
bool IsRow(const QString& line) { return line.contains(':'); }

void DrawPage(QPainter& painter, QPdfWriter& writer, const PdfSheet& sheet)
{
    const double dotsPerPoint = writer.resolution() / POINTS_PER_INCH;
    const double width = writer.width();
    const double height = writer.height();

    QFont titleFont;
    titleFont.setBold(true);
    titleFont.setPixelSize(static_cast<int>(TITLE_POINTS * dotsPerPoint));
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    const QFontMetricsF titleMetrics(titleFont, &writer);
    painter.drawText(QPointF(0, titleMetrics.ascent()), QString::fromLatin1(sheet.title.data(),
                                                                              static_cast<qsizetype>(sheet.title.size())));
    const double ruleAt = titleMetrics.height() + titleMetrics.descent();
    painter.setPen(QPen(RULE, dotsPerPoint));
    painter.drawLine(QPointF(0, ruleAt), QPointF(width, ruleAt));

    const QStringList lines = LinesOf(sheet.text);
    const double top = ruleAt + titleMetrics.height();
    QFont text = Monospaced();
    const double pixels = std::min(FittingPixelSize(text, lines, &writer, width, height - top),
                                   LARGEST_TEXT_POINTS * dotsPerPoint);
    text.setPixelSize(std::max(1, static_cast<int>(pixels)));
    QFont heading = text;
    heading.setBold(true);
    const QFontMetricsF metrics(text, &writer);
    double y = top;
    int row = 0;
    for (const QString& line : lines) {
        if (IsRow(line) && row++ % 2 == 0)
            painter.fillRect(QRectF(0, y, width, metrics.lineSpacing()), ROW_BAND);
        painter.setFont(IsHeading(line) ? heading : text);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}

bool DrawSheets(int handle, const std::string& documentTitle, const std::vector<PdfSheet>& sheets, std::string& problem)
{
    if (!HaveGuiApplication()) {
        problem = "No PDF can be drawn in this program.";
        return false;
    }
    QFile file;
    if (!file.open(handle, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        problem = "It cannot be written (" + file.errorString().toStdString() + ").";
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(MARGIN_MM, MARGIN_MM, MARGIN_MM, MARGIN_MM), QPageLayout::Millimeter));
        writer.setTitle(QString::fromLatin1(documentTitle.data(), static_cast<qsizetype>(documentTitle.size())));
        writer.setCreator("Wexo");
        QPainter painter;
        if (!painter.begin(&writer)) {
            problem = "Qt's PDF writer did not start.";
            return false;
        }
        for (std::size_t k = 0; k < sheets.size(); ++k) {
            if (k > 0)
                writer.newPage();
            DrawPage(painter, writer, sheets[k]);
        }
        painter.end();
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        problem = "It could not be written whole (" + file.errorString().toStdString() + ").";
        return false;
    }
    return true;
}

}  // namespace

QtSheetPdf::QtSheetPdf() { drawerBefore = SetSheetPdfDrawer(DrawSheets); }

QtSheetPdf::~QtSheetPdf()
{
    SetSheetPdfDrawer(drawerBefore);
    if (ownApplication) {
        ownApplication.reset();
        qInstallMessageHandler(handlerBefore);
    }
}
