resource "velmora_dns_latency_target" "example" {
  name           = "edge-eu"
  address        = "198.51.100.1"
  probe_protocol = "icmp"
}
