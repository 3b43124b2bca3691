/*
 * Each paint asks the graphics context how many device pixels cover one editor pixel. Above 1 it
 * draws the twin if there is one, otherwise the 1x image, always into the same editor-pixel
 * rectangle.
 */
#include "editor/SkinPicture.h"

#include "editor/Filmstrip.h"

SkinPicture::SkinPicture (juce::Image standardImage, juce::Image doubledImage)
    : standard (std::move (standardImage)),
      doubled (std::move (doubledImage))
{
}

SkinPicture::SkinPicture (juce::Image standardImage, std::function<juce::Image()> doubledLoader)
    : standard (std::move (standardImage)),
      loadDoubled (std::move (doubledLoader))
{
}

const juce::Image& SkinPicture::getDoubled() const
{
    if (loadDoubled != nullptr)
    {
        // The loader is cleared right after it runs, so it runs at most once; an empty result is
        // kept and never retried.
        doubled = loadDoubled();
        loadDoubled = nullptr;
    }

    return doubled;
}

float SkinPicture::densityOf (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

const juce::Image& SkinPicture::imageFor (float density) const
{
    // At scale 1.5 the twin is loaded here and used if it is valid; at 1.0 getDoubled is never
    // called, so the twin is never decoded.
    if (wantsDoubled (density) && getDoubled().isValid())
        return doubled;

    return standard;
}

void SkinPicture::draw (juce::Graphics& g, juce::Rectangle<float> destination) const
{
    const auto& image = imageFor (densityOf (g));

    if (image.isValid())
        g.drawImage (image, destination);
}

void SkinPicture::drawFrame (juce::Graphics& g, int frame, int frameCount, juce::Rectangle<int> destination) const
{
    const auto& image = imageFor (densityOf (g));
    Filmstrip::drawFrame (g, image, Filmstrip::frameHeightOf (image, frameCount), frame, destination);
}
