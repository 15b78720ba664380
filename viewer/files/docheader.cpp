/*
 * Maps results-file indices to their extension, label and kind, maps printer paper codes to names
 * and back, and reads and writes a document header as text records. The header keeps its sources
 * with one label each, plus a flat list of files, each tagged with its 1-based source number.
 * SerializeText rebuilds that list when reading and groups it by source when writing.
 * ReadReportListing reads the settings version, the print settings, then the header, and that
 * order must match the file.
 */
#include "files/docheader.h"

#include "files/reportio.h"
#include "hourlux/hourlux.h"
#include "win/print.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CLumiraDocHeader, CObject)

namespace {

struct ExtensionRow {
    const char* extension;
    const char* label;
    int16_t kind;
};

const ExtensionRow Extensions[ResultsExtensionCount] = {
    {".lin", "Hourly Loads:", hourlux::KindHourly},
    {".sin", "Hourly HVAC:", hourlux::KindHourly},
    {".lrp", "Non-Hrly Loads:", hourlux::KindNonHourly},
    {".srp", "Non-Hrly HVAC:", hourlux::KindNonHourly},
    {".erp", "Non-Hrly Econ:", hourlux::KindNonHourly},
    {".bin", "Weather:", hourlux::KindWeather},
    {".eei", "EEI Data:", hourlux::KindEei},
    {".*", "File:", hourlux::KindOther},
};

const ExtensionRow& ExtensionAt(int index)
{
    // Any index out of range falls to the last row, the catch-all ".*" with "File:".
    return Extensions[index >= 0 && index < ResultsExtensionCount ? index : ResultsExtensionCount - 1];
}

} // namespace

const char* ResultsFileExtension(int index)
{
    return ExtensionAt(index).extension;
}

const char* ResultsFileLabel(int index)
{
    return ExtensionAt(index).label;
}

int16_t ResultsFileKind(int index)
{
    return ExtensionAt(index).kind;
}

// The report keeps its paper by the printer's name for it.
const char* PaperSizeName(int code)
{
    const char* name = PrinterPaperName(code);
    // A code the printer names nothing for falls back to letter's name.
    return name ? name : PrinterPaperName(DMPAPER_LETTER);
}

int16_t PaperSizeId(const char* name)
{
    // The first code whose name matches wins; an unknown name gives letter.
    for (int code = DMPAPER_FIRST; code <= DMPAPER_LAST; ++code)
        if (std::strcmp(PrinterPaperName(code), name) == 0)
            return static_cast<int16_t>(code);
    return DMPAPER_LETTER;
}

CString CLumiraDocHeader::FormatFileTime(const char* format) const
{
    // Date and time are packed as in FAT directory entries: year since 1980 in bits 9-15, month in
    // 5-8, day in 0-4; hour in 11-15 and minute in 5-10. The two-second field is dropped.
    CTime time(1980 + FileDate / 512, (FileDate >> 5) & 0x0F, FileDate & 0x1F, FileTime >> 11,
               (FileTime >> 5) & 0x3F, 0);
    return time.Format(format);
}

void CLumiraDocHeader::Clear()
{
    Name.Empty();
    for (CString& line : Description)
        line.Empty();
    NumSources = NumFiles = WeatherYear = 0;
    SourceLabels.RemoveAll();
    FileSource.RemoveAll();
    FileExtension.RemoveAll();
    FileLabel.RemoveAll();
}

void CLumiraDocHeader::TakeTexts(const CLumiraDocHeader& from)
{
    Name = from.Name;
    // Only the name and four description lines are copied; sources and files are left as they are.
    for (int i = 0; i < 4; ++i)
        Description[i] = from.Description[i];
}

void CLumiraDocHeader::SerializeText(lumira::CTextRecordFile& file, int16_t /*version*/)
{
    if (file.IsLoading()) {
        // Clearing first keeps a reread from appending to the old source and file arrays.
        Clear();
        // Counts beyond the results-file table refuse the file.
        file >> Name;
        reportio::ExchangeBounded(file, NumSources, 0, hourlux::ResultsSlots, "Number of results sources");
        for (CString& line : Description)
            file >> line;
        for (int16_t source = 1; source <= NumSources; ++source) {
            CString label;
            int16_t count = 0;
            file >> label;
            // Each source may declare only the slots left, so the files of all sources together
            // never exceed ResultsSlots.
            reportio::ExchangeBounded(file, count, 0, hourlux::ResultsSlots - FileSource.GetSize(),
                                      "Number of results files");
            SourceLabels.Add(label);
            for (int16_t k = 0; k < count; ++k) {
                int16_t extension = 0;
                CString fileLabel;
                file >> extension >> fileLabel;
                FileSource.Add(source);
                FileExtension.Add(extension);
                FileLabel.Add(fileLabel);
            }
        }
        NumFiles = FileSource.GetSize();
        file >> WeatherYear;
        return;
    }
    file << Name << NumSources;
    for (CString& line : Description) {
        file.EndLine();
        file << line;
    }
    file.EndLine();
    int16_t next = 0;
    // The grouping relies on FileSource not decreasing, as loading leaves it. E.g. FileSource
    // {1,1,3} with three sources writes counts 2, 0 and 1.
    for (int16_t source = 1; source <= NumSources; ++source) {
        int16_t last = next;
        while (last < NumFiles && last < FileSource.GetSize() && FileSource[last] <= source)
            ++last;
        // A source without a label is written with an empty one, so the record count stays in step
        // on reading.
        file << (source - 1 < SourceLabels.GetSize() ? SourceLabels[source - 1] : CString())
             << static_cast<int16_t>(last - next);
        file.EndLine();
        for (; next < last; ++next) {
            file << FileExtension[next] << FileLabel[next];
            file.EndLine();
        }
    }
    file.EndLine();
    file << WeatherYear;
    file.EndLine();
}

void ReadReportSettings(lumira::CTextRecordFile& file, ReportSettings& settings)
{
    if (settings.version < 1)
        return;
    if (settings.version >= 3) {
        settings.hasPaperName = TRUE;
        file >> settings.paperName;
    } else {
        // Versions 1 and 2 store the paper's width and height instead of its name; these are read
        // only to keep the reading in step.
        float width = 0, height = 0;
        file >> width >> height;
    }
    file >> settings.landscape >> settings.printInBW;
}

void ReadReportListing(lumira::CTextRecordFile& file, CLumiraDocHeader& header)
{
    ReportSettings settings;
    file >> settings.version;
    ReadReportSettings(file, settings);
    // The version is passed to SerializeText, which reads the same layout for every version.
    header.SerializeText(file, settings.version);
}
