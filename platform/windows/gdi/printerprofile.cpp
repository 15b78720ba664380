// The printer lines of WIN.INI through which programs find the printers, as
// the system's set-up writes them for its one printer.
#include "win/print.h"
#include "win/profile.h"

#include <string_view>

namespace {

// The comma-separated fields of a profile value, trimmed of blanks.
std::vector<std::string> Fields(std::string_view value)
{
    std::vector<std::string> fields;
    for (;;) {
        std::size_t comma = value.find(',');
        std::string_view field = value.substr(0, comma);
        std::size_t first = field.find_first_not_of(" \t"), last = field.find_last_not_of(" \t");
        fields.emplace_back(first == std::string_view::npos ? std::string_view()
                                                            : field.substr(first, last - first + 1));
        if (comma == std::string_view::npos)
            return fields;
        value.remove_prefix(comma + 1);
    }
}

std::string ProfileValue(LPCSTR section, LPCSTR key)
{
    char buffer[256] = {};
    GetProfileString(section, key, "", buffer, sizeof buffer);
    return buffer;
}

// The system's printer in the three places, each written only where it is
// missing, the default printer last so that it never names a printer the
// other two lines lack. False when a line could not be written.
bool InstallPdfPrinter()
{
    std::string driverAndPort = std::string(PdfPrinterDriver) + "," + PdfPrinterPort;
    auto install = [](LPCSTR section, LPCSTR key, const std::string& value) {
        return !ProfileValue(section, key).empty() || WriteProfileString(section, key, value.c_str());
    };
    return install("devices", PdfPrinterName, driverAndPort) &&
           install("PrinterPorts", PdfPrinterName, driverAndPort + ",15,45") &&
           install("windows", "device", std::string(PdfPrinterName) + "," + driverAndPort);
}

} // namespace

bool GetDefaultPrinter(PrinterName& printer)
{
    std::string line = ProfileValue("windows", "device");
    if (line.empty()) {
        if (!InstallPdfPrinter())
            return false;
        line = ProfileValue("windows", "device");
    }
    std::vector<std::string> fields = Fields(line);
    if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty())
        return false;
    printer = PrinterName{fields[0], fields[1], fields[2]};
    return true;
}

std::vector<PrinterName> InstalledPrinters()
{
    // The section's keys, each ending with a zero, the list with one more.
    std::vector<char> keys(4096);
    int size = GetProfileString("devices", nullptr, "", keys.data(), static_cast<int>(keys.size()));
    std::vector<PrinterName> printers;
    for (int at = 0; at < size && keys[static_cast<std::size_t>(at)];) {
        std::string device = keys.data() + at;
        at += static_cast<int>(device.size()) + 1;
        std::vector<std::string> fields = Fields(ProfileValue("devices", device.c_str()));
        if (fields.size() >= 2 && !fields[0].empty() && !fields[1].empty())
            printers.push_back(PrinterName{device, fields[0], fields[1]});
    }
    return printers;
}
