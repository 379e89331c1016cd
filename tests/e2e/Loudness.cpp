/*
 * Puts the samples in a headerless file, has ffmpeg measure it through a shell pipe, and picks the
 * two loudness figures out of the report's text. A failure on the way, or a missing figure, gives
 * nothing rather than a partial result.
 */
#include "Loudness.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

namespace {

// The number after a label ("I:", "M:") on a line of ffmpeg's report.
std::optional<double> ValueAfter(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos)
        return std::nullopt;
    std::istringstream in(line.substr(at + label.size()));
    double value = 0;
    if (!(in >> value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Loudness> MeasureLoudness(const std::vector<std::int16_t>& samples,
                                        const std::filesystem::path& folder) {
    const std::filesystem::path raw = folder / "loudness.raw";
    {
        // The block closes the stream, so the samples are flushed before ffmpeg opens the file.
        std::ofstream out(raw, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
        if (!out)
            return std::nullopt;
    }
    // Raw samples carry no header, so format, rate and channels must be stated. ffmpeg reports on
    // standard error, which popen would not catch without 2>&1.
    const std::string command = "ffmpeg -hide_banner -nostats -f s16le -ar 44100 -ac 2 -i '" +
                                raw.string() + "' -af ebur128 -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string report;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        report += buffer;
    const int status = pclose(pipe);
    std::filesystem::remove(raw);
    if (status != 0)
        return std::nullopt;

    // Progress lines carry "M:" for each 100 ms step; the summary at the end carries "I:".
    std::optional<double> integrated;
    std::optional<double> maxMomentary;
    std::istringstream lines(report);
    bool summary = false;
    for (std::string line; std::getline(lines, line);) {
        // Stays true once seen: progress lines carry a running "I:" too, and only the summary's
        // covers all the samples.
        summary = summary || line.find("Summary:") != std::string::npos;
        if (summary) {
            if (!integrated)
                integrated = ValueAfter(line, "I:");
        } else if (const auto momentary = ValueAfter(line, " M:")) {
            // Starts from the first value, not 0, which would beat negative levels: -30, -18, -25
            // gives -18.
            maxMomentary = std::max(maxMomentary.value_or(*momentary), *momentary);
        }
    }
    if (!integrated || !maxMomentary)
        return std::nullopt;
    return Loudness{*integrated, *maxMomentary};
}

} // namespace e2e
