/*
 * Offers one button that opens the product page in the browser and returns false; with an empty
 * website address the click opens nothing.
 */
#include "services/issues/NoDiskAccess.h"

#include "services/ZARServerAddresses.h"

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::NoDiskAccess::getButtonDescriptions()
{
    return { { "Download installer", []
               {
                   const auto site = ZARServerAddresses::getWebsite();
                   if (site.isNotEmpty())
                       juce::URL (site + "/account/products").launchInDefaultBrowser();
                   return false;
               } } };
}
