resource "velmora_organization" "example" {
  name         = "acme"
  display_name = "Acme Corporation"
  regions      = ["region-1"]
}
