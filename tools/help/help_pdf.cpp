// Prints the help sources (HTML pages, one language each) into one PDF, each language
// starting on a new page, with page numbers at the bottom.
// Usage: cad_help_pdf <output.pdf> <page.html>...
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

namespace {

const char* kStyle =
    "h1 { font-size: 20pt; color: #b3261e; margin-bottom: 8px; }"
    "h2 { font-size: 13pt; color: #1f4e9a; margin-top: 14px; margin-bottom: 4px; }"
    "p, li { font-size: 10.5pt; }"
    "th { background-color: #e8eef8; }";

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: cad_help_pdf <output.pdf> <page.html>...\n");
        return 2;
    }

    QString html = "<html><body>";
    for (int i = 2; i < argc; ++i) {
        QFile page(QString::fromLocal8Bit(argv[i]));
        if (!page.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cad_help_pdf: cannot read %s\n", argv[i]);
            return 1;
        }
        if (i > 2)
            html += "<div style=\"page-break-before: always\"></div>";
        html += QString::fromUtf8(page.readAll());
    }
    html += "</body></html>";

    QTextDocument doc;
    doc.setDefaultFont(QFont("Liberation Sans", 11));
    doc.setDefaultStyleSheet(kStyle);
    doc.setHtml(html);

    QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
    pdf.setTitle("Cadencello - aide / help");
    pdf.setCreator("Cadencello");
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                  QPageLayout::Millimeter));
    // Printing a document without a page size of its own lays it out on the writer's pages
    // and numbers them at the bottom.
    doc.print(&pdf);
    return 0;
}
