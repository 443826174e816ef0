resource "velmora_ssh_ca" "example" {
  user_cert_max_validity_seconds = 28800
}
