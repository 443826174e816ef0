resource "velmora_organization" "media" {
  name = "media"
}

resource "velmora_organization_quota_default" "example" {
  organization_id = velmora_organization.media.id
  dimension       = "compute.vcpus"
  limit           = 32
}
