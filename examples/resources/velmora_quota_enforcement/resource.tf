resource "velmora_quota_enforcement" "example" {
  enforced = true
}
