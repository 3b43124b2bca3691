#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// One message of the message thread's queue (juce_linux_Messaging.cpp); false
// when none was waiting and returnIfNoPendingMessages is set. The framework's
// own Linux plug-in message thread declares it the same way.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the calling thread's message loop for a while, so that timers fire
    and posted messages are delivered: what MessageManager::runDispatchLoopUntil
    does, which the framework offers only with modal loops permitted (and the
    plug-in permits none). Call on the message thread. */
inline void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);

    for (;;)
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

        if (juce::Time::getMillisecondCounter() >= end)
            break;
    }
}
