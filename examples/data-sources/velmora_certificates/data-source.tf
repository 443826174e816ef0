data "velmora_certificates" "example" {
  type = "private"
}
