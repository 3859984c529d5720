// Comparison of network settings.
#include "camera/IpInfo.h"

#include <tuple>

namespace {
auto comparable(const IpInfo &i)
{
    return std::tie(i.hasWireless, i.dhcp, i.ip, i.gateway, i.netmask, i.dns1, i.dns2, i.wirelessDhcp, i.wirelessIp,
                    i.wirelessGateway, i.wirelessNetmask, i.wirelessMac, i.wirelessDns1, i.wirelessDns2,
                    i.wirelessType, i.wirelessNet, i.wirelessSsid, i.wirelessPasswd, i.wirelessApSsid,
                    i.wirelessApPasswd, i.wirelessStaSsid, i.wirelessStaPasswd, i.wirelessEnc);
}
} // namespace

bool IpInfo::operator==(const IpInfo &other) const
{
    return comparable(*this) == comparable(other);
}
