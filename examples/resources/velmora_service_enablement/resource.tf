resource "velmora_service_enablement" "example" {
  key     = "backup"
  enabled = true
}
