// The one instantiation of the reads and writes of the catalogue
// resources' models for their tests against the fake platform
// (catalog_test_model.h).
#include "internal/resources/compute/catalog_test_model.h"

#include <optional>

// Explicit instantiation definition: the code is emitted in this unit, for the matching `extern
// template` in the header. Without it, units that include the header and call the function would
// fail to link.
template void tf::types::ReadValue<resource_instance_type::InstanceTypeModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    resource_instance_type::InstanceTypeModel& out, tf::diag::Diagnostics& diags);
// The writing half of the pair; the signature has to stay the same as the header's declaration.
template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_instance_type::InstanceTypeModel>(
    const resource_instance_type::InstanceTypeModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);

// The key pair's model is a type of its own, so it needs its own pair: the instantiations above do
// not cover it.
template void tf::types::ReadValue<resource_key_pair::KeyPairModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    resource_key_pair::KeyPairModel& out, tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_key_pair::KeyPairModel>(
    const resource_key_pair::KeyPairModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);

// A further model would be added in the same way, with its declarations in the header and its
// definitions here.
template void tf::types::ReadValue<resource_ssh_ca::SshCaModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    resource_ssh_ca::SshCaModel& out, tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_ssh_ca::SshCaModel>(
    const resource_ssh_ca::SshCaModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
