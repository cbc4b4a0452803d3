// The program's audio device: it mixes the window's run with a race's runs.
// The application owns one; a window opened without one owns its own.
#ifndef QUORVEX_AUDIOOUTPUT_H
#define QUORVEX_AUDIOOUTPUT_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "SortArray.h"
#include "SortSound.h"

class AudioOutput
{
public:
    // Opens the device, paused; Error() says why it could not.
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }

    // The window's array: its run is always mixed, its largest value scaling
    // the pitch; null for none. Set while the device is paused.
    void SetWindowArray(SortArray* items);
    // The window's Sound: the device plays while it or a race is heard.
    // Turned on, the renderer starts afresh before the device calls back.
    void SetWindowHeard(bool heard);
    // A race's runs to mix (none: the window's run alone), and whether the
    // race is heard.
    void SetRace(const std::vector<SoundRenderer::Source>& sources, bool heard);

    // The device's callback, on its buffer of len bytes.
    void Mix(uint8_t* stream, int len);

private:
    void Play(bool before);

    bool m_ok = false;
    std::string m_error;
    bool m_window_heard = false;
    bool m_race_heard = false;
    SortArray* m_items = nullptr;
    SoundRenderer m_renderer;
    // The callback holds the lock for its whole buffer, so runs taken out
    // are never read again.
    std::mutex m_lock;
    std::vector<SoundRenderer::Source> m_race;
    std::vector<SoundRenderer::Source> m_mix; // (the callback's)
};

#endif
